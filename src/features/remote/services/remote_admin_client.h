#pragma once

#include "features/attendance/domain/attendance.h"
#include "features/finance/domain/fee_records.h"
#include "features/remote/services/server_link.h"

namespace merovia {

/// Every active pupil's fees in the school year that the server answered for.
struct RemoteFeeOverview {
    QString schoolYear;
    std::vector<StudentSummary> students;
};

struct RemotePayment {
    Id studentId = 0;
    QString schoolYear;
    Cents amountCents = 0;
    QString paymentMethod;
    QString receiptNo;
    QString idempotencyKey; ///< one for each payment, whatever number of times it is sent

    /// Whether both are the same payment, whatever their keys.
    bool isSamePaymentAs(const RemotePayment& other) const;
};

/// The call computer's finance and attendance routes as functions, for workers.
class RemoteAdminClient {
public:
    explicit RemoteAdminClient(ServerLink link) : link_(std::move(link)) {}

    /// An empty year leaves the choice to the server.
    RemoteFeeOverview feeOverview(const QString& schoolYear) const;
    /// `readUpdatedAt` is the account's update time as listed, none for an account that was missing then.
    void saveAccount(Id studentId, const QString& schoolYear, const FeeAmounts& fees,
                     const OptionalText& readUpdatedAt) const;
    void addPayment(const RemotePayment& payment) const;

    std::vector<DailyAttendanceRow> attendance(QDate day) const;

    /// Sends the statuses alone.
    void saveAttendance(QDate day, const std::vector<AttendanceMark>& marks) const;

private:
    Json get(const QString& route) const;
    void post(const QString& route, const Json& body, const QString& idempotencyKey = {}) const;
    Json decode(const ServerLink::Request& request) const;

    ServerLink link_;
};

} // namespace merovia
