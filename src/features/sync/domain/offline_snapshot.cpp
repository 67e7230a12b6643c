/*
 * Turns the call computer's JSON into typed pupils, fee accounts and payments. fromJson() walks
 * the three lists; entriesOf() picks the entries with a school number and wraps each in an Entry,
 * from which studentOf(), accountOf() and paymentOf() read their fields. A required value that is
 * missing or unreadable throws FormatError and ends the whole conversion. The one exception is a
 * pupil with unreadable times, who is noted and passed over.
 */
#include "features/sync/domain/offline_snapshot.h"

#include "base/errors.h"

namespace merovia {
namespace {

/// Reads one object of the snapshot, and refuses what this PC's tables could not hold.
class Entry {
public:
    explicit Entry(const Json& json) : json_(json) {}

    QString schoolNo() const { return optionalText("school_no").value_or("").trimmed(); }

    // An object or array is refused even where the field may be absent, so damaged data is not
    // mistaken for a missing value.
    OptionalText optionalText(const char* key) const {
        if (member(json_, key).is_structured())
            refuse(key);
        return optionalTextOf(member(json_, key));
    }

    QString text(const char* key) const { return required(optionalText(key), key); }

    Timestamp time(const char* key) const { return required(Timestamp::tryParse(text(key)), key); }

    // Asks without throwing, unlike time(). The string test must come first, because
    // get<QString>() on another kind of value could throw.
    bool hasReadableTime(const char* key) const {
        const Json& value = member(json_, key);
        return value.is_string() && Timestamp::tryParse(value.get<QString>()).has_value();
    }

    bool has(const char* key) const { return !member(json_, key).is_null(); }

    // The default stands in only for a missing or null value. A value that is present but is no
    // whole number is refused even when a default is given.
    qint64 number(const char* key, std::optional<qint64> whenMissing = std::nullopt) const {
        const Json& value = member(json_, key);
        return required(value.is_null() ? whenMissing : wholeNumberOf(value), key);
    }

    // Takes true and false as well as numbers, of which only 1 means true: 0 and 2 both give
    // false. A missing value passes through number() as 1 or 0 and so gives whenMissing back.
    bool flag(const char* key, bool whenMissing) const {
        const Json& value = member(json_, key);
        return value.is_boolean() ? value.get<bool>() : number(key, whenMissing) == 1;
    }

private:
    [[noreturn]] static void refuse(const char* key) {
        throw FormatError(QString("Çağrı bilgisayarından gelen veriler geçersiz: %1").arg(key));
    }

    template <typename Value>
    static Value required(const std::optional<Value>& value, const char* key) {
        if (!value)
            refuse(key);
        return *value;
    }

    // Only a reference, so the snapshot's JSON has to outlive every Entry made from it.
    const Json& json_;
};

/// The entries of one list that name a pupil, each with its position in the whole list.
std::vector<std::pair<int, Entry>> entriesOf(const Json& snapshot, const char* key) {
    std::vector<std::pair<int, Entry>> entries;
    const Json& list = member(snapshot, key);
    // A list that is missing or of another kind counts as empty and is no error.
    if (!list.is_array())
        return entries;
    int position = 0;
    for (const Json& json : list) {
        // Counted before the entry is judged. If the second of three entries has no school number,
        // the third still gets position 3.
        ++position;
        if (const Entry entry(json); !entry.schoolNo().isEmpty())
            entries.emplace_back(position, entry);
    }
    return entries;
}

/// The field of a pupil entry whose time cannot be read, if any. A pupil's times decide which side's record
/// is the newer, so no guess may take their place.
OptionalText unreadableTimeOf(const Entry& entry) {
    if (!entry.hasReadableTime("updated_at"))
        return "updated_at";
    // created_at may be absent, but once it is there it must be readable.
    if (entry.has("created_at") && !entry.hasReadableTime("created_at"))
        return "created_at";
    return std::nullopt;
}

// Call it only after unreadableTimeOf() has found nothing; otherwise time() throws and the whole
// snapshot is lost because of one pupil. Without a created_at, the time of the last update serves
// as the time of creation.
Student studentOf(const Entry& entry) {
    return {
        .schoolNo = entry.schoolNo(),
        .firstName = entry.text("first_name"),
        .lastName = entry.text("last_name"),
        .className = nullIfBlank(entry.optionalText("class_name")),
        .branchName = nullIfBlank(entry.optionalText("branch_name")),
        .guardianName = entry.optionalText("guardian_name"),
        .guardianPhone = entry.optionalText("guardian_phone"),
        .siblingGroup = entry.optionalText("sibling_group"),
        .specialStatusColor = entry.optionalText("special_status_color").value_or(StudentSpecialColors::none),
        .specialStatusNote = entry.optionalText("special_status_note"),
        .isActive = entry.flag("is_active", true),
        .createdAt = entry.time(entry.optionalText("created_at") ? "created_at" : "updated_at"),
        .updatedAt = entry.time("updated_at"),
    };
}

// Missing fee parts count as 0 cents, but the school year and updated_at are required. The time
// stays text here and is not parsed.
FinanceAccount accountOf(const Entry& entry) {
    return {
        .schoolYear = entry.text("school_year"),
        .fees = {.annualFeeCents = entry.number("annual_fee_cents", 0),
                 .discountCents = entry.number("discount_cents", 0),
                 .siblingDiscountCents = entry.number("sibling_discount_cents", 0),
                 .scholarshipCents = entry.number("scholarship_cents", 0)},
        .paymentPlanJson = entry.optionalText("payment_plan_json"),
        .note = entry.optionalText("note"),
        .updatedAt = entry.text("updated_at"),
    };
}

// Unlike the fee parts of an account, the amount has no default: a payment without one is refused.
FinancePayment paymentOf(const Entry& entry) {
    return {
        .schoolYear = entry.text("school_year"),
        .amountCents = entry.number("amount_cents"),
        .paymentDate = entry.text("payment_date"),
        .paymentMethod = entry.text("payment_method"),
        .receiptNo = entry.optionalText("receipt_no").value_or(""),
        .note = entry.optionalText("note"),
        .isCancelled = entry.flag("is_cancelled", false),
        .createdAt = entry.text("created_at"),
    };
}

} // namespace

OfflineSnapshot OfflineSnapshot::fromJson(const Json& json) {
    OfflineSnapshot snapshot;
    for (const auto& [position, entry] : entriesOf(json, "students")) {
        if (const OptionalText field = unreadableTimeOf(entry))
            snapshot.skippedPupils.push_back({position, entry.schoolNo(), *field});
        else
            snapshot.students.push_back(studentOf(entry));
    }
    // Fee data of a pupil passed over above is still added. Whoever uses the snapshot can
    // recognise it by the school number in skippedPupils.
    for (const auto& [position, entry] : entriesOf(json, "finance_accounts"))
        snapshot.accounts.push_back({entry.schoolNo(), accountOf(entry)});
    for (const auto& [position, entry] : entriesOf(json, "finance_payments"))
        snapshot.payments.push_back({entry.schoolNo(), paymentOf(entry)});
    return snapshot;
}

} // namespace merovia
