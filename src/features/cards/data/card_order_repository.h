#pragma once

#include "core/security/repository.h"
#include "features/cards/domain/card_order.h"

namespace merovia {

/// The card orders, for those who manage the school.
class CardOrderRepository : public Repository {
public:
    using Repository::Repository;

    /// In the order of their statuses, and the newest first within a status.
    std::vector<CardOrder> getOrders(const CardOrderFilter& filter = CardOrderFilter()) const;

    CardOrder getOrder(Id orderId) const;
    Id latestOrderIdOf(Id studentId) const;
    CardOrderSummary getSummary() const;
    std::vector<CardHolder> getActiveStudents() const;

    /// The newest first.
    std::vector<CardOrderEvent> getOrderEvents(Id orderId) const;

    Id createReplacementOrder(const ReplacementRequest& request) const;

    /// The one place where a card is bound to a pupil: a new card number replaces all of the pupil's cards.
    /// Clearing the number unbinds nothing.
    void updateOrder(Id orderId, Id studentId, CardOrderProgress progress) const;

    /// Writes the filtered list into the reports folder and answers the file's path.
    QString exportCsv(const CardOrderFilter& filter) const;
};

} // namespace merovia
