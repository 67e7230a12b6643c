/*
 * Serves the fee overview, saves fee accounts and payments, and passes the data of offline PCs to
 * the sync service. The handlers for direct entry check the fields themselves and answer 400
 * before they call a service; a false result from the service then means that the student was not
 * found. The sync handlers hand over the body as it came and answer with whatever the service
 * returns. Amounts travel as whole kuruş, so 1500 is 15 lira.
 */
#include "features/server/routes/finance_routes.h"

#include "features/finance/data/finance_repository.h"
#include "features/server/data/remote_fee_service.h"
#include "features/server/data/remote_finance_sync_service.h"
#include "features/server/domain/request_fields.h"

namespace merovia::routes {
namespace {

Json summaryJson(const StudentSummary& summary) {
    return {{"id", summary.id},
            {"school_no", summary.pupil.schoolNo},
            {"first_name", summary.pupil.firstName},
            {"last_name", summary.pupil.lastName},
            {"level", summary.pupil.level},
            {"branch", summary.pupil.branch},
            {"annual_fee_cents", summary.fees.annualFeeCents},
            {"discount_cents", summary.fees.discountCents},
            {"sibling_discount_cents", summary.fees.siblingDiscountCents},
            {"scholarship_cents", summary.fees.scholarshipCents},
            {"paid_cents", summary.paidCents},
            {"updated_at", summary.accountUpdatedAt}};
}

// All four amounts must be sent, and 0 is a valid one. A missing discount makes the whole set
// invalid instead of counting as 0, so an incomplete request cannot wipe a stored discount.
std::optional<FeeAmounts> feesOf(const Json& body) {
    const auto annualFee = centsField(body, "annual_fee_cents");
    const auto discount = centsField(body, "discount_cents");
    const auto siblingDiscount = centsField(body, "sibling_discount_cents");
    const auto scholarship = centsField(body, "scholarship_cents");
    if (!annualFee || !discount || !siblingDiscount || !scholarship)
        return std::nullopt;
    // The values are assigned by position and share one type, so a changed order here or in
    // FeeAmounts would still compile and would swap the amounts.
    return FeeAmounts{*annualFee, *discount, *siblingDiscount, *scholarship};
}

ServerResponse missingStudent() {
    return ServerResponse::error(404, "Öğrenci bulunamadı.");
}

} // namespace

ServerResponse financeSummary(const ApiRequest& request) {
    // Without a year in the query, the stored school year is used. It passes the same form check,
    // and the answer names the year that was used.
    const QString year = nullIfBlank(request.query("year")).value_or(FinanceRepository::storedSchoolYear());
    if (!hasSchoolYearForm(year))
        return ServerResponse::error(400, "Eğitim dönemi geçersiz.");
    const SessionContext session = request.callerSession();
    Json students = Json::array();
    for (const StudentSummary& summary : FinanceRepository(session).getStudentSummaries(year))
        students.push_back(summaryJson(summary));
    return ServerResponse::json({{"school_year", year}, {"students", std::move(students)}});
}

ServerResponse saveFinanceAccount(const ApiRequest& request) {
    const Json body = request.jsonObject();
    const std::optional<Id> studentId = idField(body, "student_id");
    const QString schoolYear = trimmedText(body, "school_year", schoolYearRule).value_or("");
    const std::optional<FeeAmounts> fees = feesOf(body);
    // Unreadable fields and fees that do not fit together get one common answer. The presence of
    // the fees is tested before isValid, which needs a value.
    if (!studentId || !isSchoolYear(schoolYear) || !fees || !fees->isValid())
        return ServerResponse::error(400, "Aidat bilgileri geçersiz.");

    const SessionContext session = request.callerSession();
    // keepsNote tells a missing note from a cleared one: without the key the stored note stays,
    // while null sends no note with keepsNote false. The version that the client read goes along
    // so that the service can notice a record changed since; a StaleRecordError becomes 409 in the
    // dispatcher.
    const bool isSaved = RemoteFeeService(session).saveAccount({
        .studentId = *studentId,
        .schoolYear = schoolYear,
        .fees = *fees,
        .keepsNote = !body.contains("note"),
        .note = trimmedText(body, "note", FinanceAccount::noteRule),
        .readVersion = ReadVersion::fromJson(body, "expected_updated_at"),
    });
    return isSaved ? ServerResponse::ok() : missingStudent();
}

ServerResponse addFinancePayment(const ApiRequest& request) {
    // A blank header counts as no key. The length is measured without surrounding blanks, in the
    // form that is passed on below, so a key at the limit with a space on either side is accepted.
    const OptionalText idempotencyKey = nullIfBlank(request.http.idempotencyKey);
    if (idempotencyKey && idempotencyKey->trimmed().size() > RemoteFeeService::maximumIdempotencyKeyLength)
        return ServerResponse::error(400, "Idempotency-Key en fazla 100 karakter olabilir.");
    const Json body = request.jsonObject();
    // Unreadable ids, amounts and texts become 0 or empty here, so that the one check below can
    // refuse them together. Too long a text throws a FormatError from trimmedText instead.
    const FinancePayment payment = {
        .studentId = idField(body, "student_id").value_or(0),
        .schoolYear = trimmedText(body, "school_year", schoolYearRule).value_or(""),
        .amountCents = centsField(body, "amount_cents").value_or(0),
        .paymentMethod = trimmedText(body, "payment_method", methodRule).value_or(""),
        .receiptNo = trimmedText(body, "receipt_no", FinancePayment::receiptNoRule),
        .note = trimmedText(body, "note", FinancePayment::noteRule),
    };
    // idField yields no id below 1, so 0 can stand for a missing student. The payment methods are
    // checked against the list for remote entry.
    if (payment.studentId == 0 || !payment.isValid(FinancePayment::remoteMethods()))
        return ServerResponse::error(400, "Ödeme bilgileri geçersiz.");

    const SessionContext session = request.callerSession();
    const OptionalText key = idempotencyKey ? OptionalText(idempotencyKey->trimmed()) : std::nullopt;
    // True is answered with 201, false with 404 for the missing student.
    return RemoteFeeService(session).addPayment(payment, key) ? ServerResponse::ok(201) : missingStudent();
}

// No field is checked here: the service reads the body itself, and its result is the whole answer.
// A failure leaves as an exception, which the dispatcher turns into a status.
ServerResponse syncOfflineFinanceAccount(const ApiRequest& request) {
    const SessionContext session = request.callerSession();
    return ServerResponse::json(RemoteFinanceSyncService(session).upsertAccount(request.jsonObject()));
}

ServerResponse syncOfflineFinancePayment(const ApiRequest& request) {
    const SessionContext session = request.callerSession();
    return ServerResponse::json(RemoteFinanceSyncService(session).addPayment(request.jsonObject()));
}

ServerResponse offlineSyncSnapshot(const ApiRequest& request) {
    const SessionContext session = request.callerSession();
    return ServerResponse::json(RemoteFinanceSyncService(session).snapshot());
}

} // namespace merovia::routes
