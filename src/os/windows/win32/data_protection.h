#pragma once

#include <optional>
#include <string>

namespace merovia::win32 {

// The data-protection API. Both answer none when Windows refuses.

/// Who can unprotect what was protected.
enum class ProtectionScope {
    user,    ///< the current Windows user on this machine
    machine, ///< every user of this machine
};

std::optional<std::string> protectData(std::string plain, ProtectionScope scope = ProtectionScope::user);
std::optional<std::string> unprotectData(std::string sealed);

} // namespace merovia::win32
