#pragma once

#include "base/vocabulary.h"

// An unknown key is labelled like the value with which an order begins.
namespace merovia {

/// The steps from the request for a card to its use. The school may set any of them at any time.
namespace CardOrderStatuses {

inline constexpr const char* requested = "TALEP_OLUSTU";
inline constexpr const char* awaitingPayment = "UCRET_BEKLENIYOR";
inline constexpr const char* paymentReceived = "ODEME_ALINDI";
inline constexpr const char* inProduction = "URETIMDE";
inline constexpr const char* printed = "BASILDI";
inline constexpr const char* uidAssigned = "UID_TANIMLANDI";
inline constexpr const char* shipped = "KARGODA";
inline constexpr const char* delivered = "TESLIM_EDILDI";
inline constexpr const char* active = "AKTIF";
inline constexpr const char* cancelled = "IPTAL";

const Vocabulary& all();
QString label(const QString& status);

} // namespace CardOrderStatuses

/// Whether the family has paid for the card.
namespace PaymentStatuses {

inline constexpr const char* waiting = "BEKLIYOR";
inline constexpr const char* paid = "ODENDI";
inline constexpr const char* cancelled = "IPTAL";

const Vocabulary& all();
QString label(const QString& status);

} // namespace PaymentStatuses

/// How a card is paid for.
namespace CardPaymentMethods {

inline constexpr const char* cash = "NAKIT";

const Vocabulary& all();

} // namespace CardPaymentMethods

/// Why a card is ordered.
namespace CardOrderTypes {

inline constexpr const char* newStudent = "YENI_KAYIT";
inline constexpr const char* lost = "KAYIP";
inline constexpr const char* damaged = "HASARLI";
inline constexpr const char* spare = "YEDEK_EK_KART";

/// The types that are ordered by hand.
const Vocabulary& replacements();
QString label(const QString& type);

} // namespace CardOrderTypes

} // namespace merovia
