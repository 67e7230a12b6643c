#pragma once

#include "core/runtime/background.h"
#include "features/cards/services/card_order_dispatch_service.h"

class QWidget;

namespace merovia {

/// The steps by which a screen hands an order to the card vendor. It lives as long as that screen.
class VendorActions {
public:
    VendorActions(QWidget* screen, Callback onSent) : screen_(screen), onSent_(std::move(onSent)) {}

    void editSchoolProfile();

    // Each of these first asks for the school's profile if that is incomplete.
    void sendByWhatsApp(Id orderId) { send(orderId, CardOrderDispatchService::openWhatsApp); }
    void sendByEmail(Id orderId) { send(orderId, CardOrderDispatchService::openEmail); }
    void copyText(Id orderId);

private:
    void send(Id orderId, CardOrderDispatchResult (*open)(Id));
    void withCompleteProfile(const QString& failurePrefix, Callback proceed);
    void askWhetherSent(const CardOrderDispatchResult& opened);
    void confirmSent(const CardOrderDispatchResult& opened);

    QWidget* screen_;
    Callback onSent_;
};

} // namespace merovia
