/*
 * Feeds hand-built snapshots to OfflineSnapshotService::apply and reads the stored rows back with
 * SQL. The builders give a valid entry, and a test names just the fields that differ, so an
 * expectation can be traced to those fields. applySnapshot puts the lists under their three keys,
 * and Snapshot::listed folds a table into one string in id order. The expected strings therefore
 * depend on the order of insertion as well as on the values.
 */
#include "features/sync/services/offline_snapshot_service.h"
#include "support/school_data.h"
#include "support/test.h"

namespace merovia::test {
namespace {

// Shared by all time fields of the builders, so that two entries built without changes are equal
// in every field.
constexpr const char* stamp = "2026-03-01T09:00:00.000Z";

// The entry is a copy. A change overwrites a key or adds it, and a null stays in the entry as null
// instead of removing the key.
Json changed(Json entry, const Json& changes) {
    entry.update(changes);
    return entry;
}

Json pupil(const Json& changes = Json::object()) {
    return changed(
        {{"school_no", "42"}, {"first_name", "Ece"}, {"last_name", "Aksoy"}, {"updated_at", stamp}}, changes);
}

Json account(const Json& changes = Json::object()) {
    return changed(
        {{"school_no", "42"}, {"school_year", "2025-2026"}, {"annual_fee_cents", 900}, {"updated_at", stamp}},
        changes);
}

// There is no receipt_no by default, and such a payment is expected to be stored with an empty
// one.
Json payment(const Json& changes = Json::object()) {
    return changed({{"school_no", "42"},
                    {"school_year", "2025-2026"},
                    {"amount_cents", 100},
                    {"payment_date", stamp},
                    {"payment_method", "NAKIT"},
                    {"created_at", stamp}},
                   changes);
}

using Entries = std::vector<Json>;

void applySnapshot(const Entries& pupils, const Entries& accounts = {}, const Entries& payments = {}) {
    OfflineSnapshotService::apply(
        {{"students", pupils}, {"finance_accounts", accounts}, {"finance_payments", payments}});
}

class Snapshot : public SchoolTest {
protected:
    // GROUP_CONCAT skips NULL, and one NULL column makes a whole || expression NULL, so nullable
    // columns need an IFNULL or their row vanishes from the list.
    static QString listed(const std::string& expression, const std::string& table) {
        return database()
            .text("SELECT GROUP_CONCAT(entry, ' ') FROM (SELECT " + expression + " AS entry FROM " + table +
                  " ORDER BY id)")
            .value_or("");
    }
};

TEST_F(Snapshot, OverwritesPupilsByNumberKeepsWhatIsLocalAndDeletesNothing) {
    const Id thirdB = addClass({.level = "3", .branch = "B"});
    addStudent({.schoolNo = "42", .pin = "1357", .photoPath = "/foto.jpg"});
    addStudent({.firstName = "Yerel", .schoolNo = "7"});
    // Number " 42 " must find pupil 42, and class 3 with "b" must find 3-B. Class 4-C does not
    // exist yet and is created, hence thirdB + 1 below. Pupil 44 names no branch and gets no
    // class. The null number and the bare string are passed over without an error.
    applySnapshot({pupil({{"school_no", " 42 "}, {"class_name", 3}, {"branch_name", "b"}, {"is_active", 0}}),
                   pupil({{"school_no", "43"}, {"class_name", "4"}, {"branch_name", "C"}}),
                   pupil({{"school_no", "44"}, {"class_name", "4"}}), pupil({{"school_no", nullptr}}), "çöp"},
                  {account(), account({{"school_no", "7"}}), account({{"school_no", nullptr}})});

    EXPECT_EQ(listed("school_no || ':' || first_name || ':' || is_active || ':' || IFNULL(class_id, '-')",
                     "students"),
              QString("42:Ece:0:%1 7:Yerel:1:- 43:Ece:1:%2 44:Ece:1:-").arg(thirdB).arg(thirdB + 1));
    EXPECT_EQ(count("students WHERE photo_path = '/foto.jpg' AND created_at <> updated_at"), 1);
    EXPECT_EQ(count("student_pin_credentials"), 1);
    EXPECT_EQ(count("card_orders"), 0);
    // Pupil 7 exists here but is not among the snapshot's pupils, so its account is not stored.
    EXPECT_EQ(listed("student_id || ':' || annual_fee_cents", "finance_accounts"), "1:900");
}

TEST_F(Snapshot, PaymentsNeitherMergeNorMultiplyAndACancelledOneStaysCancelled) {
    const Entries payments = {payment(), payment(), payment({{"receipt_no", "M-1"}}),
                              payment({{"receipt_no", "M-1"}, {"amount_cents", 250}})};
    applySnapshot({pupil()}, {}, payments);
    // Cancels one of the two identical payments and the M-1 of 250, so that the second apply has
    // to tell twins and shared receipt numbers apart.
    database().execute("UPDATE finance_payments SET is_cancelled = 1 WHERE id IN (2, 4)");
    applySnapshot({pupil()}, {}, payments);
    // Still four rows after two runs: applying again adds none and clears no cancellation.
    EXPECT_EQ(listed("receipt_no || ':' || amount_cents || ':' || is_cancelled", "finance_payments"),
              ":100:0 :100:1 M-1:100:0 M-1:250:1");
}

TEST_F(Snapshot, APaymentWhoseReceiptWasTypedWithTheOtherKeyboardsIIsTheSameOne) {
    applySnapshot({pupil()}, {}, {payment({{"receipt_no", "bi-204"}})});
    applySnapshot({pupil()}, {},
                  {payment({{"receipt_no", "Bİ-204"}, {"payment_date", "2026-03-02T09:00:00"}})});
    // One row is left, and it carries the later spelling and date.
    EXPECT_EQ(listed("receipt_no || ':' || payment_date", "finance_payments"), "Bİ-204:2026-03-02T09:00:00");
}

TEST_F(Snapshot, APupilWhoseTimesCannotBeReadIsLeftOutAndTheRestIsApplied) {
    addStudent({.firstName = "Yerel", .schoolNo = "42"});
    const Entries pupils = {pupil({{"updated_at", "dün"}}), pupil({{"school_no", "43"}}),
                            pupil({{"school_no", "44"}, {"created_at", "yarın"}}),
                            pupil({{"school_no", "45"}, {"updated_at", Json::object()}})};
    const int skipped =
        OfflineSnapshotService::apply({{"students", pupils}, {"finance_accounts", {account()}}});

    // Entries 1, 3 and 4 are skipped. Pupil 43 is written, and 42 keeps its local name.
    EXPECT_EQ(skipped, 3);
    EXPECT_EQ(OfflineSnapshotService::skippedAtLastApply(), 3);
    EXPECT_EQ(listed("school_no || ':' || first_name", "students"), "42:Yerel 43:Ece");
    // Student 1 is the local 42: its account is applied although its pupil entry was skipped.
    EXPECT_EQ(listed("student_id || ':' || annual_fee_cents", "finance_accounts"), "1:900");
    const QString log = errorLog();
    EXPECT_THAT(log, Holds("Kategori : CEVRIMDISI_ANLIK_GORUNTU"));
    // Sira is the position in the list, counted from 1.
    for (const char* details :
         {"Sira=1; Alan=updated_at", "Sira=3; Alan=created_at", "Sira=4; Alan=updated_at"})
        EXPECT_THAT(log, Holds(QString("Ayrinti  : ") + details));
    EXPECT_THAT(log, testing::Not(Holds("Aksoy")));

    // The count belongs to the last run, so a snapshot without skipped entries sets it back to 0.
    applySnapshot({pupil()});
    EXPECT_EQ(OfflineSnapshotService::skippedAtLastApply(), 0);
}

TEST_F(Snapshot, AMalformedOneChangesNothing) {
    addStudent({.schoolNo = "42"});
    // Stands before the faulty entry and would rename pupil 42 and create class 4-C, so anything
    // written before the failure shows up in the checks at the end.
    const Json sound = pupil({{"class_name", "4"}, {"branch_name", "C"}});
    EXPECT_THROW(applySnapshot({sound, pupil({{"first_name", nullptr}})}), FormatError);
    EXPECT_THROW(applySnapshot({sound, pupil({{"last_name", Json::object()}})}), FormatError);
    EXPECT_THROW(applySnapshot({sound}, {account({{"discount_cents", "çok"}})}), FormatError);
    for (const Json& amount : Entries{nullptr, 1.5, std::numeric_limits<qint64>::max()})
        EXPECT_THROW(applySnapshot({sound}, {account()}, {payment({{"amount_cents", amount}})}), Error);
    // A value that is not a list is ignored without an error.
    OfflineSnapshotService::apply({{"students", "yok"}, {"finance_payments", 5}});

    EXPECT_EQ(listed("first_name", "students"), "Elif");
    EXPECT_EQ(count("school_classes") + count("finance_accounts") + count("finance_payments"), 0);
}

} // namespace
} // namespace merovia::test
