#pragma once

#include "core/security/repository.h"

namespace merovia {

/// Applies the fee events of offline management PCs, each at most once and in one transaction, and words the
/// answers. What is wrong with an event, a missing right included, is a FormatError.
class RemoteFinanceSyncService : public Repository {
public:
    using Repository::Repository;

    /// Replaces the account, unless it was changed here after the event.
    Json upsertAccount(const Json& event) const;

    /// Adds the payment, unless the pupil has one of that year, receipt number and amount.
    Json addPayment(const Json& event) const;

    /// Every pupil and, for a user who may handle money, every account and payment, as of one moment.
    Json snapshot() const;

private:
    /// Checks the right and that the event is new, then lets `apply` work on the pupil of that school number.
    Json applyOnce(const QString& eventId, const QString& schoolNo,
                   const std::function<Json(Id)>& apply) const;

    void finish(const QString& eventId, const QString& action) const;
};

} // namespace merovia
