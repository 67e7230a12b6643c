#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace merovia::win32 {

/// Modify, as Explorer's security tab names it: read, write, run and delete, but neither change the rights
/// nor take the ownership.
constexpr DWORD modifyRights = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;

struct LocalFreeDeleter {
    void operator()(void* memory) const { LocalFree(memory); }
};
using AccessList = std::unique_ptr<ACL, LocalFreeDeleter>;

/// Whether the list lets the built-in Users group modify the folder and, by inheritance, every folder and
/// file below it. An entry that the folder inherited from above counts as well.
bool usersMayModifyBelow(PACL list);

/// The list with an entry added that gives the built-in Users group modify rights, inherited by every
/// folder and file below; none, with the error in `error`, when Windows refuses.
AccessList withUsersModify(PACL list, DWORD& error);

/// What became of the request to open a folder to the computer's users.
struct FolderSharing {
    enum class Outcome {
        alreadyShared,
        shared,
        refused, ///< Windows refused to read or change the rights: `error` says why
        notKept, ///< Windows took the change, yet the folder does not show it (a file system without rights)
    };
    Outcome outcome = Outcome::alreadyShared;
    DWORD error = ERROR_SUCCESS;
};

/// Gives the built-in Users group modify rights on the folder, inherited by every folder and file below it,
/// unless it has them already, and reads the folder's rights back. Windows hands the entry on to what
/// already lies below. Only an account that may change the folder's rights (its owner, or an
/// administrator) can do this; for another the error is ERROR_ACCESS_DENIED and the folder stays as it is.
FolderSharing shareWithUsers(const std::wstring& folder);

} // namespace merovia::win32
