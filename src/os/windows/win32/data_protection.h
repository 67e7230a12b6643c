#pragma once

#include <optional>
#include <string>

namespace merovia::win32 {

// The data-protection API, bound to the current Windows user. Both answer none when Windows refuses.

std::optional<std::string> protectData(std::string plain);
std::optional<std::string> unprotectData(std::string sealed);

} // namespace merovia::win32
