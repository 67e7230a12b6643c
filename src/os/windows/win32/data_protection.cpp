/*
 * Wraps the data-protection calls so that callers deal in strings only. The input blob borrows the
 * string's memory, and take copies the output and gives Windows' buffer back.
 */
#include "os/windows/win32/data_protection.h"

#include <windows.h>

#include <wincrypt.h>

namespace merovia::win32 {
namespace {

// The blob owns nothing: `bytes` must outlive it and keep its size.
DATA_BLOB blobOf(std::string& bytes) {
    return {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
}

// Call this only after a success. The buffer may hold plain text, so it is wiped before it is
// freed.
std::string take(const DATA_BLOB& blob) {
    std::string bytes(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

} // namespace

std::optional<std::string> protectData(std::string plain, ProtectionScope scope) {
    DATA_BLOB input = blobOf(plain);
    DATA_BLOB output{};
    // With no prompt allowed, a call that would need one fails instead of waiting for the user.
    DWORD flags = CRYPTPROTECT_UI_FORBIDDEN;
    if (scope == ProtectionScope::machine)
        flags |= CRYPTPROTECT_LOCAL_MACHINE;
    if (!CryptProtectData(&input, L"Merovia", nullptr, nullptr, nullptr, flags, &output))
        return std::nullopt;
    return take(output);
}

std::optional<std::string> unprotectData(std::string sealed) {
    DATA_BLOB input = blobOf(sealed);
    DATA_BLOB output{};
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return std::nullopt;
    return take(output);
}

} // namespace merovia::win32
