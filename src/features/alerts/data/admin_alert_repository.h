#pragma once

#include "core/security/repository.h"
#include "features/alerts/domain/admin_alert.h"

namespace merovia {

/// The administration's alerts. People read and resolve them under the system right; the program raises them
/// by the static operations, which check no right and join their caller's transaction.
class AdminAlertRepository : public Repository {
public:
    using Repository::Repository;

    enum class Resolved { Hide, Show };

    /// At most 500: the open ones first, then the newest.
    std::vector<AdminAlert> getAlerts(Resolved resolved) const;

    void setResolved(Id alertId, bool isResolved) const;
    void createTestAlert() const;

    static Id raise(const AlertContent& content, const Timestamp& time);

    /// Raises nothing while an alert of that type with those details is open.
    static void raiseUnlessOpen(const AlertContent& content, const Timestamp& time);

    static void resolveUnansweredCall(Id callId, const Timestamp& time);
};

} // namespace merovia
