/*
 * Checks the report screen's figures for today, its CSV export and its access rules against a
 * small school of three pupils and a fixed clock. The expected counts, sums and file name all
 * follow from the fixture's data and the time 14:05:00, so a change to either has to be carried
 * through to the expectations.
 */
#include "base/files.h"
#include "core/security/session_context.h"
#include "features/reports/presentation/report_center_screen.h"
#include "support/center_test.h"
#include "support/school_data.h"

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

class ReportCenter : public CenterTest {
protected:
    ReportCenter() {
        const Id nursery = addClass({.level = "Anasınıfı"});
        pupilId =
            addStudent(
                {.firstName = "İpek", .lastName = "Şahin", .classId = addClass(), .cardUid = "04A1B2C3"})
                .id;
        // The formula-like first name and the surname with a semicolon and quotes are there for
        // the CSV export. This pupil has no card, no school number and is inactive.
        addStudent({.firstName = "=1+1",
                    .lastName = "Öz;\"türk\"",
                    .schoolNo = "",
                    .classId = nursery,
                    .isActive = false});
        addStudent({.firstName = "Çağan", .lastName = "Güneş", .classId = nursery, .cardUid = "04D4E5F6"});
    }

    // Writes the row directly, so the payment date can be stored either as a date alone or with a
    // time.
    void addPayment(const QString& date, Cents amount, bool isCancelled = false) const {
        database().insert("finance_payments", {
                                                  {"student_id", pupilId},
                                                  {"school_year", "2025-2026"},
                                                  {"amount_cents", amount},
                                                  {"payment_date", date},
                                                  {"payment_method", "NAKIT"},
                                                  {"is_cancelled", isCancelled},
                                                  {"created_at", date},
                                              });
    }

    FakeClock clock{"2026-03-09T14:05:00"};
    Id pupilId = 0;
};

TEST_F(ReportCenter, TodaysFiguresHoldPaymentsStoredWithADateAloneAndOnlyForWhoMaySeeMoney) {
    // One second before today, the first moment of today and the first moment of tomorrow: only
    // the middle call counts.
    for (const char* time : {"2026-03-08T23:59:59", "2026-03-09T00:00:00", "2026-03-10T00:00:00"})
        addCall(pupilId, {.status = "TESLIM_EDILDI", .createdAt = Timestamp::parse(time)});
    // 100000 + 25050 cents make the 1250.5 TL below. The cancelled 7 cents and tomorrow's 3 would
    // show in the sum if they were counted.
    addPayment("2026-03-09", 100000);
    addPayment("2026-03-09T09:00:00.000", 25050);
    addPayment("2026-03-09T10:00:00.000", 7, true);
    addPayment("2026-03-10", 3);

    signIn(AppRoles::accountant);
    showInCenter<ReportCenterScreen>();
    screenshot("reports");
    EXPECT_THAT(shownText(),
                Holds("Bugün çağrı: 1\nTeslim: 0\nTahsilat: 1250.5 TL\n3 öğrenci\n2 kartlı\n1 kartı eksik"));

    signIn(AppRoles::teacher);
    showInCenter<ReportCenterScreen>();
    EXPECT_THAT(shownText(), AllOf(Holds("Bugün çağrı: 1"), Not(Holds("Tahsilat"))));
}

TEST_F(ReportCenter, ExportsTheChosenClassByteForByte) {
    signIn();
    showInCenter<ReportCenterScreen>();
    choose("Sınıf filtresi", "Anasınıfı / A");
    EXPECT_THAT(rows(), ElementsAre(Holds("Kart eksik"), Holds("Çağan Güneş")));
    click("Excel Uyumlu CSV Al");

    // Each run of characters other than plain letters and digits becomes one underscore, so
    // "Anasınıfı / A" turns into "Anas_n_f_A". The rest of the name is the clock's date and time.
    const QString file = path("school/data/reports/Anas_n_f_A_Ogrenci_Listesi_20260309_140500.csv");
    EXPECT_EQ(notice(), "Excel uyumlu liste oluşturuldu:\n" + file);
    // The byte order mark comes first. A field with a semicolon or quotes is put in quotes with
    // the inner ones doubled, and "=1+1" gets an apostrophe so that a spreadsheet takes it as
    // text.
    EXPECT_EQ(readFile(file), "\xEF\xBB\xBFOkul No;Ad;Soyad;Sınıf;Şube;Kart Durumu;Durum\n"
                              ";'=1+1;\"Öz;\"\"türk\"\"\";Anasınıfı;A;Kart yok;Pasif\n"
                              "103;Çağan;Güneş;Anasınıfı;A;Kart tanımlı;Aktif\n");
}

TEST_F(ReportCenter, RowsOfAnotherFilterCannotBeExported) {
    signIn();
    showInCenter<ReportCenterScreen>();
    // The role changes while the screen is open. The next filter is refused, and the export is
    // disabled so that the rows loaded under the earlier role cannot be written out.
    signIn(AppRoles::callUnit);
    choose("Sınıf filtresi", "3 / A");
    EXPECT_THAT(shownText(),
                Holds("Rapor hazırlanamadı:\nBu işlem için rapor görüntüleme yetkisi gereklidir."));
    EXPECT_FALSE(button("Excel Uyumlu CSV Al")->isEnabled());
}

} // namespace
} // namespace merovia::test
