#pragma once

#include <QString>

/// Where a call stands, and where it may go from there.
namespace merovia::CallStatus {

inline constexpr const char* displayed = "EKRANDA_GOSTERILDI";
inline constexpr const char* preparing = "HAZIRLANIYOR";
inline constexpr const char* delivered = "TESLIM_EDILDI";
inline constexpr const char* cancelled = "IPTAL_EDILDI";
inline constexpr const char* expired = "ZAMAN_ASIMI";

/// An unknown status is its own label.
QString label(const QString& status);

/// Whether the pupil is still waited for. A pupil has at most one such call.
bool isActive(const QString& status);

/// Whether a person may ask for this status.
bool isMoveTarget(const QString& status);

bool canTransition(const QString& from, const QString& to);

} // namespace merovia::CallStatus

/// How the photo of a call went. It moves on its own, whatever the call's status.
namespace merovia::PhotoStatus {

inline constexpr const char* waiting = "BEKLIYOR";
inline constexpr const char* capturing = "CEKILIYOR";
inline constexpr const char* stored = "BASARILI";
inline constexpr const char* failed = "BASARISIZ";
inline constexpr const char* noCamera = "AYAR_YOK";

} // namespace merovia::PhotoStatus

/// How a pupil was asked for at the desk.
namespace merovia::AccessMethod {

inline constexpr const char* card = "KART";
inline constexpr const char* pin = "PIN";
inline constexpr const char* familyPin = "PIN_AILE";

} // namespace merovia::AccessMethod
