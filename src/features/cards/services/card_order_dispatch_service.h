#pragma once

#include "data/database/sql_value.h"
#include "features/school/domain/school_order_profile.h"

namespace merovia {

/// An order's text and where it is to go.
struct CardOrderDispatchResult {
    Id orderId = 0;
    QString channel;   ///< "WHATSAPP", "EMAIL" or "COPY"
    QString recipient; ///< empty for a copy while the vendor's number is not set
    QString message;
};

/// Hands orders to the card vendor as a text that a person sends. The program cannot see the send button of a
/// browser or a mail program, so an order counts as sent only when the user says so.
class CardOrderDispatchService {
public:
    static SchoolOrderProfile loadSchoolProfile();
    static SchoolOrderProfile saveSchoolProfile(const SchoolOrderProfile& profile);

    /// Opens nothing and records nothing.
    static CardOrderDispatchResult prepareOrderMessage(Id orderId);

    static CardOrderDispatchResult openWhatsApp(Id orderId);
    static CardOrderDispatchResult openEmail(Id orderId);
    static CardOrderDispatchResult openWhatsAppForLatestStudentOrder(Id studentId);

    static void confirmSent(Id orderId, const QString& channel);
};

} // namespace merovia
