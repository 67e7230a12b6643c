#pragma once

#include "data/database/database.h"

namespace merovia {

/// Where a pupil was registered.
enum class RegistrationSource { Office, Remote, OfflineSync };

/// The pupil for whom a first card is ordered.
struct FirstCardRequest {
    Id studentId = 0;
    RegistrationSource source = RegistrationSource::Office;
    Timestamp time; ///< local or UTC: the order's number and its rows read as this clock does

    // Only the office's notification names the pupil.
    QString studentName;
    OptionalText schoolNo;
    QString classAndBranch;
};

/// What registering and deleting a pupil do to card orders. Each joins the caller's transaction, and rights
/// and audit records are the caller's business.
class StudentCardOrders {
public:
    /// Stores the order of a new pupil's card, queues its notification and answers the order's number.
    static QString orderFirstCard(Database& database, const FirstCardRequest& request);

    /// Whether an order of the pupil is more than an unpaid request, which forbids deleting the pupil.
    static bool hasAdvancedOrder(Database& database, Id studentId);

    /// Deletes the pupil's orders with their history and their notifications.
    static void deleteAll(Database& database, Id studentId);
};

} // namespace merovia
