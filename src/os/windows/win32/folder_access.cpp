/*
 * Opens a folder to the built-in Users group and checks that the change took hold. shareWithUsers
 * reads the folder's access list, stops if the group can already modify everything below, and
 * otherwise writes a merged list and reads it back. The same test, usersMayModifyBelow, judges the
 * list before and after.
 */
#include "os/windows/win32/folder_access.h"

#include <aclapi.h>

namespace merovia::win32 {
namespace {

/// The built-in Users group, S-1-5-32-545.
class UsersGroup {
public:
    UsersGroup() {
        DWORD size = sizeof(bytes_);
        valid_ = CreateWellKnownSid(WinBuiltinUsersSid, nullptr, bytes_, &size);
    }

    // Points into this object, so the object must outlive each use of the SID. Null when Windows
    // could not make it, which both users of the class check first.
    PSID sid() { return valid_ ? static_cast<PSID>(bytes_) : nullptr; }

private:
    BYTE bytes_[SECURITY_MAX_SID_SIZE] = {};
    bool valid_ = false;
};

/// Generic rights in an entry stand for the file rights they map to.
DWORD asFileRights(DWORD mask) {
    // An entry may carry GENERIC_ALL instead of single file rights. Mapped, it becomes
    // FILE_ALL_ACCESS, which contains every bit of modifyRights; unmapped, it would fail the bit
    // test.
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    MapGenericMask(&mask, &mapping);
    return mask;
}

/// The folder's own list, kept alive by the descriptor that holds it; none with the error in `error`.
std::unique_ptr<void, LocalFreeDeleter> readAccessList(const std::wstring& folder, PACL& list, DWORD& error) {
    // `list` points into the descriptor's memory, so it is good only while the returned pointer
    // lives. The caller frees the descriptor and never the list.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    list = nullptr;
    error = GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                  &list, nullptr, &descriptor);
    return std::unique_ptr<void, LocalFreeDeleter>(error == ERROR_SUCCESS ? descriptor : nullptr);
}

} // namespace

bool usersMayModifyBelow(PACL list) {
    UsersGroup users;
    ACL_SIZE_INFORMATION size{};
    if (!list || !users.sid() || !GetAclInformation(list, &size, sizeof(size), AclSizeInformation))
        return false;
    // Rights add up over the entries: one that gives read and execute and another that gives write
    // and delete pass together, though neither would alone.
    DWORD rights = 0;
    for (DWORD index = 0; index < size.AceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(list, index, &entry))
            continue;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // An entry for what lies below only leaves the folder itself shut.
        const bool reachesAllBelow = (header->AceFlags & OBJECT_INHERIT_ACE) &&
                                     (header->AceFlags & CONTAINER_INHERIT_ACE) &&
                                     !(header->AceFlags & (INHERIT_ONLY_ACE | NO_PROPAGATE_INHERIT_ACE));
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || !reachesAllBelow)
            continue;
        // The SID lies inside the entry and begins at SidStart, so the address of that field is
        // the address of the SID.
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (EqualSid(reinterpret_cast<PSID>(&allowed->SidStart), users.sid()))
            rights |= asFileRights(allowed->Mask);
    }
    // Every bit must be there; a plain non-zero test would take read access for modify.
    return (rights & modifyRights) == modifyRights;
}

AccessList withUsersModify(PACL list, DWORD& error) {
    UsersGroup users;
    if (!users.sid()) {
        // Read at once, before another call can replace the error that the constructor left.
        error = GetLastError();
        return nullptr;
    }
    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = modifyRights;
    // GRANT_ACCESS adds to what the group already has, where SET_ACCESS would replace it.
    entry.grfAccessMode = GRANT_ACCESS;
    entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    // With TRUSTEE_IS_SID this field holds a SID pointer in spite of its string type.
    entry.Trustee.ptstrName = static_cast<LPWSTR>(users.sid());
    // Windows allocates a new list and leaves the old one as it was; AccessList frees the new one.
    PACL merged = nullptr;
    error = SetEntriesInAclW(1, &entry, list, &merged);
    return AccessList(error == ERROR_SUCCESS ? merged : nullptr);
}

FolderSharing shareWithUsers(const std::wstring& folder) {
    using Outcome = FolderSharing::Outcome;
    PACL current = nullptr;
    DWORD error = ERROR_SUCCESS;
    // Must stay alive until the merge is done, because `current` points into it.
    const auto descriptor = readAccessList(folder, current, error);
    if (!descriptor)
        return {Outcome::refused, error};
    if (usersMayModifyBelow(current))
        return {Outcome::alreadyShared};

    const AccessList merged = withUsersModify(current, error);
    if (!merged)
        return {Outcome::refused, error};
    // The folder keeps what it inherits from above; Windows passes the new entry on to everything below.
    error = SetNamedSecurityInfoW(const_cast<LPWSTR>(folder.c_str()), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr, merged.get(), nullptr);
    if (error != ERROR_SUCCESS)
        return {Outcome::refused, error};
    // A reported success does not prove that the file system stored the list, so it is read again.
    // A failed reading counts as notKept too.
    PACL written = nullptr;
    const auto readBack = readAccessList(folder, written, error);
    return {readBack && usersMayModifyBelow(written) ? Outcome::shared : Outcome::notKept};
}

} // namespace merovia::win32
