#include "features/remote/services/remote_admin_client.h"

#include "core/runtime/periods.h"
#include "features/remote/domain/remote_records.h"

namespace merovia {
namespace {

/// Bounded, so that no sum overflows whatever is sent.
Cents centsOf(const Json& row, const char* key) {
    return std::clamp(wholeNumberOf(member(row, key)).value_or(0), -maximumCents, maximumCents);
}

PupilLabel pupilOf(const Json& row) {
    return {
        .schoolNo = optionalTextOf(member(row, "school_no")),
        .firstName = textOf(member(row, "first_name")),
        .lastName = textOf(member(row, "last_name")),
        .level = optionalTextOf(member(row, "level")),
        .branch = optionalTextOf(member(row, "branch")),
    };
}

StudentSummary summaryOf(const Json& row) {
    return {
        .id = integerOf(member(row, "id")).value_or(0),
        .pupil = pupilOf(row),
        .fees = {.annualFeeCents = centsOf(row, "annual_fee_cents"),
                 .discountCents = centsOf(row, "discount_cents"),
                 .siblingDiscountCents = centsOf(row, "sibling_discount_cents"),
                 .scholarshipCents = centsOf(row, "scholarship_cents")},
        .paidCents = centsOf(row, "paid_cents"),
        .accountUpdatedAt = optionalTextOf(member(row, "updated_at")),
    };
}

DailyAttendanceRow attendanceOf(const Json& row) {
    const PupilLabel pupil = pupilOf(row);
    return {
        .id = integerOf(member(row, "id")).value_or(0),
        .schoolNo = pupil.schoolNo,
        .firstName = pupil.firstName,
        .lastName = pupil.lastName,
        .level = pupil.level,
        .branch = pupil.branch,
        .status = optionalTextOf(member(row, "status")),
    };
}

} // namespace

RemoteFeeOverview RemoteAdminClient::feeOverview(const QString& schoolYear) const {
    const Json answer = get(
        schoolYear.isEmpty() ? "/api/finance" : "/api/finance?year=" + QUrl::toPercentEncoding(schoolYear));
    return {
        .schoolYear = optionalTextOf(member(answer, "school_year")).value_or(schoolYear),
        .students = recordsOf(member(answer, "students"), summaryOf),
    };
}

bool RemotePayment::isSamePaymentAs(const RemotePayment& other) const {
    return std::tie(studentId, schoolYear, amountCents, paymentMethod, receiptNo) ==
           std::tie(other.studentId, other.schoolYear, other.amountCents, other.paymentMethod,
                    other.receiptNo);
}

void RemoteAdminClient::saveAccount(Id studentId, const QString& schoolYear, const FeeAmounts& fees,
                                    const OptionalText& readUpdatedAt) const {
    const Json account = {
        {"student_id", studentId},
        {"school_year", schoolYear},
        {"annual_fee_cents", fees.annualFeeCents},
        {"discount_cents", fees.discountCents},
        {"sibling_discount_cents", fees.siblingDiscountCents},
        {"scholarship_cents", fees.scholarshipCents},
        {"expected_updated_at", readUpdatedAt},
    };
    post("/api/finance/account", account);
}

void RemoteAdminClient::addPayment(const RemotePayment& payment) const {
    const Json body = {
        {"student_id", payment.studentId},     {"school_year", payment.schoolYear},
        {"amount_cents", payment.amountCents}, {"payment_method", payment.paymentMethod},
        {"receipt_no", payment.receiptNo},
    };
    post("/api/finance/payment", body, payment.idempotencyKey);
}

std::vector<DailyAttendanceRow> RemoteAdminClient::attendance(QDate day) const {
    return recordsOf(member(get("/api/attendance?date=" + isoDate(day)), "students"), attendanceOf);
}

void RemoteAdminClient::saveAttendance(QDate day, const std::vector<AttendanceMark>& marks) const {
    Json records = Json::array();
    for (const AttendanceMark& mark : marks)
        records.push_back({{"student_id", mark.studentId}, {"status", mark.status}});
    post("/api/attendance", {{"date", isoDate(day)}, {"records", records}});
}

Json RemoteAdminClient::get(const QString& route) const {
    return decode({.route = route});
}

void RemoteAdminClient::post(const QString& route, const Json& body, const QString& idempotencyKey) const {
    decode({.method = "POST",
            .route = route,
            .body = body,
            .timeLimit = periods().remoteChangeLimit,
            .isChange = true,
            .idempotencyKey = idempotencyKey});
}

Json RemoteAdminClient::decode(const ServerLink::Request& request) const {
    const ServerAnswer answer = link_.ask(request);
    if (!answer.body.is_object())
        throw FormatError("Sunucu geçersiz yanıt verdi.");
    return answer.accepted("İşlem tamamlanamadı.");
}

} // namespace merovia
