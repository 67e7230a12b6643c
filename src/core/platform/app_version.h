#pragma once

namespace merovia {

inline constexpr const char* appVersion = "0.6.60+89";
inline constexpr const char* releaseName = "Vozi Didevada";

} // namespace merovia
