/*
 * Exercises the Windows layer against the real system: DPAPI-style sealing, access lists, a named
 * mutex, command-line splitting, sleep prevention, a window's messages, the theme setting and the
 * program's own resources. Access-list cases are written as security descriptor text, parsed by
 * one helper and turned back into text by another, so that entries can be compared as strings. The
 * window tests share a fixture that owns a hidden window and records which callbacks ran, in
 * order. Several tests read and change state outside the test, namely the thread's execution
 * state, session-wide mutex names and the user's registry, so they depend on nothing else using it
 * meanwhile.
 */
#include "os/windows/win32/data_protection.h"
#include "os/windows/win32/folder_access.h"
#include "os/windows/win32/named_mutex.h"
#include "os/windows/win32/process_setup.h"
#include "os/windows/win32/win32_window.h"

#include <gtest/gtest.h>
#include <sddl.h>

namespace merovia::win32 {
namespace {

TEST(DataProtection, RoundTripsAndRefusesDamageForTheUserAndForTheMachine) {
    // The explicit length keeps the embedded null: ç takes two bytes in UTF-8, so 2 + 2 + 1 + 5 =
    // 10. Without it the string would end after "çok".
    const std::string secret("çok\0gizli", 10);
    for (const ProtectionScope scope : {ProtectionScope::user, ProtectionScope::machine}) {
        const std::string sealed = protectData(secret, scope).value();
        EXPECT_EQ(sealed.find("gizli"), std::string::npos);
        EXPECT_EQ(unprotectData(sealed), secret);
        EXPECT_EQ(unprotectData(sealed.substr(0, sealed.size() / 2)), std::nullopt);
    }
    // Empty input counts as damage, so it gives no value rather than an empty secret.
    EXPECT_EQ(unprotectData(""), std::nullopt);
}

/// The access list of a descriptor written as Windows' security descriptor language, with its descriptor.
struct ListedRights {
    // The list points into the descriptor's memory, so it is valid only while this object lives.
    // It stays null when the text yields no access list, which callers check before using it.
    explicit ListedRights(const wchar_t* text) {
        ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor, nullptr);
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted);
    }
    ~ListedRights() { LocalFree(descriptor); }

    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL list = nullptr;
};

// The stack descriptor merely refers to the caller's list and takes no ownership. A failed
// conversion gives an empty string, in which no entry is found.
std::wstring asText(PACL list) {
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE);
    LPWSTR text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW(&descriptor, SDDL_REVISION_1,
                                                         DACL_SECURITY_INFORMATION, &text, nullptr);
    // The text is copied first because the system allocated it and LocalFree ends its life.
    const std::wstring copy = text ? text : L"";
    LocalFree(text);
    return copy;
}

TEST(FolderAccess, TellsWhetherTheUsersMayModifyEverythingBelow) {
    const struct {
        const wchar_t* rights;
        // The right must cover the folder, its subfolders and their files. The masks 0x1301bf and
        // 0x1201bf differ by 0x10000, the DELETE right, and that alone turns the answer to false.
        bool mayModify;
    } cases[] = {
        {L"D:(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)", false},      // read and run only, as ProgramData gives
        {L"D:(A;OICI;0x1301bf;;;BU)", true},                       // modify, on this folder and all below
        {L"D:(A;OICIID;0x1301bf;;;BU)", true},                     // the same, inherited from above
        {L"D:(A;OICI;FA;;;BU)", true},                             // full control holds modify
        {L"D:(A;OICI;GA;;;BU)", true},                             // so does its generic form
        {L"D:(A;CI;0x1301bf;;;BU)", false},                        // folders below, but not their files
        {L"D:(A;OICIIO;0x1301bf;;;BU)", false},                    // what is below, but not the folder itself
        {L"D:(A;OICI;0x1301bf;;;AU)", false},                      // another group
        {L"D:(A;OICI;0x1201bf;;;BU)", false},                      // no delete: SQLite's journal stays
        {L"D:(A;OICI;0x1200a9;;;BU)(A;OICI;0x1301bf;;;BU)", true}, // two entries of one group add up
    };
    for (const auto& tried : cases) {
        const ListedRights listed(tried.rights);
        ASSERT_NE(listed.list, nullptr);
        EXPECT_EQ(usersMayModifyBelow(listed.list), tried.mayModify)
            << std::string(tried.rights, tried.rights + wcslen(tried.rights));
    }
}

TEST(FolderAccess, AddsTheUsersModifyEntryBesideWhatTheFolderHas) {
    const ListedRights programData(L"D:(A;OICI;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;0x1200a9;;;BU)");
    DWORD error = ERROR_SUCCESS;
    const AccessList shared = withUsersModify(programData.list, error);
    ASSERT_TRUE(shared) << error;
    const std::wstring text = asText(shared.get());
    EXPECT_NE(text.find(L"(A;OICI;0x1301bf;;;BU)"), std::wstring::npos) << text.size();
    EXPECT_NE(text.find(L"(A;OICI;FA;;;SY)"), std::wstring::npos);
    EXPECT_TRUE(usersMayModifyBelow(shared.get()));
    // The original list still refuses, so the entry was added to a new list and not written into
    // the one passed in.
    EXPECT_FALSE(usersMayModifyBelow(programData.list));
}

TEST(FolderAccess, SaysWhyAFolderCannotBeShared) {
    wchar_t temporary[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temporary);
    // Two levels are missing: because the parent does not exist either, Windows reports the path,
    // not the file, as not found.
    const FolderSharing missing = shareWithUsers(std::wstring(temporary) + L"merovia-missing\\data");
    EXPECT_EQ(missing.outcome, FolderSharing::Outcome::refused);
    EXPECT_EQ(missing.error, DWORD(ERROR_PATH_NOT_FOUND));
}

TEST(Mutex, TellsOfAHolderOnlyWhileThereIsOne) {
    const std::wstring name = LR"(Local\Merovia_Yonetim_V1)";
    {
        const NamedMutex first(name);
        EXPECT_FALSE(first.alreadyExisted());
        // The temporary closes its handle at the end of this statement, leaving the first object
        // as sole holder.
        EXPECT_TRUE(NamedMutex(name).alreadyExisted());
        EXPECT_FALSE(NamedMutex(LR"(Local\Merovia_CagriEkrani_V1)").alreadyExisted());
    }
    // Windows removes a mutex with its last handle, so the name is free again once the block above
    // has ended.
    EXPECT_FALSE(NamedMutex(name).alreadyExisted());
}

TEST(Arguments, AreUtf8AndAnInvalidOneKeepsItsPlace) {
    // The lone surrogate 0xD800 has no UTF-8 form. Its argument becomes an empty string instead of
    // vanishing, so "son" stays fourth. The program path is left out of the result.
    const std::wstring commandLine =
        std::wstring(L"\"C:\\Okul Programı\\tavrin.exe\" --unit \"çağrı ekranı\" a") + wchar_t(0xD800) +
        L"b son";
    EXPECT_EQ(splitArguments(commandLine.c_str()),
              (std::vector<std::string>{"--unit", "çağrı ekranı", "", "son"}));
    EXPECT_EQ(wideToUtf8(nullptr), "");
}

TEST(Kiosk, KeepsTheDisplayAwakeUntilReleased) {
    keepSystemAwake(true);
    // SetThreadExecutionState returns the previous state of the calling thread, so setting a new
    // one is how the test reads the old. It must run on the thread that called keepSystemAwake.
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED),
              ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
    keepSystemAwake(false);
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), ES_CONTINUOUS);
}

class Window : public testing::Test {
protected:
    ~Window() override { DestroyWindow(handle); }

    // The callbacks capture the fixture, so the returned object must not outlive the test.
    Win32Window attach(bool blocksScreensaver) {
        return {handle,
                blocksScreensaver,
                {
                    .restoreFromTray = [this] { commands += "restore "; },
                    .hideToTray = [this] { commands += "hide "; },
                    .exitCompletely = [this] { commands += "exit "; },
                }};
    }

    // Empties this window's queue without waiting; messages that the handler does not claim go on
    // to the window's own procedure.
    void deliverPostedMessages(Win32Window window) const {
        for (MSG message; PeekMessageW(&message, handle, 0, 0, PM_REMOVE);) {
            if (!window.handleMessage(message.message, message.wParam))
                DispatchMessageW(&message);
        }
    }

    HWND handle = CreateWindowW(L"STATIC", L"Merovia - Cagri Ekrani", WS_OVERLAPPEDWINDOW, 10, 10, 640, 480,
                                nullptr, nullptr, nullptr, nullptr);
    std::string commands;
};

TEST_F(Window, RunsTheThreePostedCommands) {
    // Four commands are posted but three callbacks run, in posting order, so an unknown command is
    // passed over.
    for (const WPARAM command : {41003, 41001, 41004, 41002})
        PostMessageW(handle, WM_COMMAND, command, 0);
    deliverPostedMessages(attach(false));
    EXPECT_EQ(commands, "hide restore exit ");
}

TEST_F(Window, SwallowsScreensaverCommandsOnlyAsAKiosk) {
    // Windows uses the low four bits of a system command itself, so the handler must match
    // SC_MONITORPOWER even with 2 added.
    for (const WPARAM command : {SC_SCREENSAVE, SC_MONITORPOWER | 2}) {
        EXPECT_TRUE(attach(true).handleMessage(WM_SYSCOMMAND, command));
        EXPECT_FALSE(attach(false).handleMessage(WM_SYSCOMMAND, command));
    }
    EXPECT_FALSE(attach(true).handleMessage(WM_SYSCOMMAND, SC_CLOSE));
}

TEST_F(Window, IsRaisedFromHidingByItsTitle) {
    EXPECT_FALSE(Win32Window::raiseByTitle(L"Merovia - Yonetim", false));
    EXPECT_TRUE(Win32Window::raiseByTitle(L"Merovia - Cagri Ekrani", true));
    // The window was created without WS_VISIBLE and no message has been handled yet, so raising it
    // is what showed it.
    EXPECT_TRUE(IsWindowVisible(handle));
    EXPECT_TRUE(GetWindowLongW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The restore callback runs only once the posted message is delivered here.
    deliverPostedMessages(attach(true));
    EXPECT_EQ(commands, "restore ");
}

TEST(Theme, FollowsTheUsersChoice) {
    const wchar_t* key = LR"(Software\Microsoft\Windows\CurrentVersion\Themes\Personalize)";
    for (const DWORD usesLight : {0, 1}) {
        RegSetKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme", REG_DWORD, &usesLight,
                        sizeof usesLight);
        EXPECT_EQ(Win32Window::prefersDarkTheme(), usesLight == 0);
    }
    // With the value deleted the user has made no choice, which must differ from both 0 and 1.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme");
    EXPECT_EQ(Win32Window::prefersDarkTheme(), std::nullopt);
}

// Copies a resource out of the running executable; a missing one gives an empty string.
std::string resource(WORD id, const wchar_t* type) {
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    return found ? std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, found))),
                               SizeofResource(nullptr, found))
                 : "";
}

TEST(Resources, CarryTheVersionIconAndManifest) {
    std::string version = resource(1, RT_VERSION);
    void* value = nullptr;
    UINT size = 0;
    // The value points into the version bytes, which must therefore outlive it.
    ASSERT_TRUE(VerQueryValueW(version.data(), LR"(\StringFileInfo\040904B0\ProductVersion)", &value, &size));
    EXPECT_STREQ(static_cast<const wchar_t*>(value), L"0.6.60+89");

    // An icon group begins with three 16-bit fields, the third being the image count, so byte 4 is
    // its low byte.
    EXPECT_EQ(resource(101, RT_GROUP_ICON).at(4), 7) << "images in the icon";
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), nullptr);
    for (const char* declaration : {"asInvoker", "PerMonitorV2"})
        EXPECT_NE(resource(1, RT_MANIFEST).find(declaration), std::string::npos);
}

} // namespace
} // namespace merovia::win32
