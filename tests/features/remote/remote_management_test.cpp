/*
 * Runs the remote management client against a real server and compares what the screen says with
 * what the database holds. Most tests sign in through the form, and then change records directly
 * in the database to play the part of someone at the call computer. That brings out the cases that
 * matter with two computers: stale forms, late answers, a lost connection and days that did not
 * load. The password reset tests stay on the sign-in screen.
 */
#include "client_test.h"
#include "core/settings/system_settings.h"
#include "data/application_paths.h"
#include "features/auth/presentation/password_reset_dialog.h"
#include "features/finance/data/fee_store.h"
#include "support/support_desk.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>

#include <future>
#include <thread>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;

using RemoteManagement = ClientTest;

TEST_F(RemoteManagement, SearchesAddsAndEditsPupils) {
    signInAsManager();
    screenshot("remote-overview");
    // The label counts the pupils now listed, so it changes with each search: 3 at first, 1 after
    // "ismail", 0 after "5b". The lower-case "ismail" has to find "İsmail".
    type("3 öğrenci içinde ara", "ismail");
    EXPECT_THAT(rows(), ElementsAre(Holds("Veli: Gülşen Işık")));
    type("1 öğrenci içinde ara", "5b");
    EXPECT_THAT(shownText(), Holds("Aramanızla eşleşen öğrenci yok"));
    // The class is found in the form in which it is displayed, "5 / B", whatever the case of the
    // letter.
    type("0 öğrenci içinde ara", "5 / b");

    click("Öğrenci ekle");
    // Only the digits are kept: the row below shows 1234.
    type("Okul numarası", "12 34a");
    click("Kaydet");
    EXPECT_EQ(field("Sınıf ve şube")->error(), "Bir sınıf seçin.");
    EXPECT_EQ(field("4 haneli öğrenci PIN’i")->error(), "PIN tam 4 rakam olmalıdır.");
    screenshot("remote-pupil-form");
    // Names are typed in lower case and stored with Turkish capitals, so "irem" becomes "İrem"
    // with its dot.
    type("Adı", "ada");
    type("Soyadı", "şen");
    choose("Sınıf ve şube", "5 / B");
    type("Ebeveyn / veli", "irem şen");
    type("Ebeveyn / veli telefonu", "5321234567");
    type("4 haneli öğrenci PIN’i", "2580\n");
    EXPECT_EQ(notice(), "Öğrenci kaydedildi.");
    // The search for "5 / b" is still in force, so only the pupils of that class are listed.
    EXPECT_THAT(rows(), ElementsAre("Ada Şen\n1234 • 5 / B\nVeli: İrem Şen +905321234567", Holds("Çağla")));

    clickRow("Çağla");
    type("Soyadı", "Demir\n");
    EXPECT_EQ(notice(), "Öğrenci güncellendi.");
    // The class is closed behind the client's back. Even a save that changes nothing is then
    // refused.
    database().execute("UPDATE school_classes SET is_active = 0 WHERE id = ?", {fifthB});
    clickRow("Çağla Demir");
    click("Kaydet");
    EXPECT_EQ(notice(), "Seçilen sınıf aktif değil.");

    // Signing out must leave neither the password nor the pupils' controls on the screen.
    click("Çıkış");
    EXPECT_EQ(field("Şifre")->value(), "");
    EXPECT_FALSE(hasButton("Öğrenci ekle"));
}

TEST_F(RemoteManagement, AnEditStartsFromThePupilAsTheCallComputerHoldsThemNow) {
    signInAsManager();
    // The list was loaded before this change and still holds the old guardian. The form has to
    // fetch the pupil when it opens, or saving the surname would write "Murat Öztürk" back.
    database().execute("UPDATE students SET guardian_name = 'Ayla Öztürk' WHERE id = ?", {cagla.id});
    clickRow("Çağla");
    EXPECT_EQ(field("Ebeveyn / veli")->value(), "Ayla Öztürk");
    type("Soyadı", "Demir\n");
    EXPECT_EQ(notice(), "Öğrenci güncellendi.");
    EXPECT_EQ(
        database().text("SELECT last_name || ' ' || guardian_name FROM students WHERE id = ?", {cagla.id}),
        "Demir Ayla Öztürk");
}

// Pupils and fee accounts answer a stale save with the same words.
constexpr const char* staleRecord =
    "Bu kayıt siz düzenlerken başka bir bilgisayarda değiştirildi. Kaydı yeniden açıp değişikliğinizi tekrar yapın.";

TEST_F(RemoteManagement, AChangeMadeMeanwhileOnTheCallComputerIsNotUndone) {
    SystemSettings::write("finance_school_year", "2025-2026", Clock::now());
    signInAsManager();
    clickRow("Çağla");
    // Made while the form is open, so the form now holds an outdated phone number that a plain
    // save would put back.
    database().execute("UPDATE students SET guardian_phone = '+905559998877', updated_at = ? WHERE id = ?",
                       {"2026-03-09T15:00:00.000", cagla.id});
    type("Ebeveyn / veli", "Ayla Öztürk\n");
    EXPECT_EQ(notice(), staleRecord);
    // The refusal is complete: the new guardian's name is not stored, and the phone number from
    // the office stays.
    EXPECT_EQ(database().text("SELECT guardian_name || ' ' || guardian_phone FROM students WHERE id = ?",
                              {cagla.id}),
              "Murat Öztürk +905559998877");
    // Opening the pupil again picks up the current record, so the same edit now goes through.
    clickRow("Çağla");
    type("Ebeveyn / veli", "Ayla Öztürk\n");
    EXPECT_EQ(notice(), "Öğrenci güncellendi.");

    click("Aidat ve ödeme takibi");
    clickRow("Elif");
    // The same for fees: the office stores 900.00 TL while the dialog is open.
    FeeStore::storeAccount(
        {elif.id, "2025-2026", {.annualFeeCents = 90'000}, {}, {}, "2026-03-09T15:00:00.000"});
    type("Yıllık aidat (TL)", "1000");
    click("Aidatı kaydet");
    EXPECT_EQ(notice(), staleRecord);
    // The dialog closes and the list reloads, so that the next attempt starts from the office's
    // figure.
    EXPECT_FALSE(hasDialog());
    EXPECT_EQ(FeeStore::findAccount(elif.id, "2025-2026")->fees.annualFeeCents, 90'000);
    EXPECT_TRUE(waitUntil([&] { return rows().front().endsWith("\n900.00 TL"); }));
    clickRow("Elif");
    type("Yıllık aidat (TL)", "1000");
    click("Aidatı kaydet");
    EXPECT_EQ(notice(), "Aidat kaydedildi.");
    EXPECT_EQ(FeeStore::findAccount(elif.id, "2025-2026")->fees.annualFeeCents, 100'000);
}

TEST_F(RemoteManagement, APaymentWhoseAnswerIsLateIsOfferedAgainAndStoredOnce) {
    SystemSettings::write("finance_school_year", "2025-2026", Clock::now());
    // The client gives up after 300 ms, well within the 1.5 seconds for which the database stays
    // locked.
    periods().remoteChangeLimit = 300ms;
    signInAsManager();
    click("Aidat ve ödeme takibi");
    clickRow("Elif");
    type("Yeni ödeme tutarı (TL)", "150");
    type("Makbuz numarası", "M-9");

    // The call computer is busy for longer than the client waits, and stores the payment afterwards.
    Database office(ApplicationPaths::databaseFile(), Database::Access::ReadWrite);
    // Takes SQLite's write lock at once, so the server's own write has to wait for the ROLLBACK,
    // which itself changes nothing.
    office.executeScript("BEGIN IMMEDIATE");
    // Runs on another thread because the click below has to be handled in this one while the lock
    // is held.
    auto busy = std::async(std::launch::async, [&office] {
        std::this_thread::sleep_for(1500ms);
        office.executeScript("ROLLBACK");
    });
    click("Ödeme ekle");
    // No answer does not mean no payment, so the notice may only say that the change may have been
    // saved.
    EXPECT_TRUE(waitUntil([&] { return notice().contains("değişiklik kaydedilmiş olabilir"); }));
    EXPECT_FALSE(hasDialog());
    // Waits until the lock is released; from then on the server can store the payment.
    busy.get();
    EXPECT_TRUE(waitUntil([&] { return count("finance_payments") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return rows().front().contains("Ödenen: 150.00 TL"); }));
    screenshot("remote-finance-unconfirmed");

    clickRow("Elif");
    EXPECT_THAT(shownText(), Holds("Bu ödemenin çağrı bilgisayarına kaydedilip kaydedilmediği bilinmiyor."));
    // The unconfirmed payment is offered again with its figures, 150 now written as 150.00.
    EXPECT_EQ(field("Yeni ödeme tutarı (TL)")->value(), "150.00");
    screenshot("remote-finance-dialog-unconfirmed");
    click("Ödeme ekle");
    EXPECT_EQ(notice(), "Ödeme kaydedildi.");
    // Sending it again is reported as a success but adds neither a second payment nor a second
    // audit entry.
    EXPECT_EQ(count("finance_payments"), 1);
    EXPECT_EQ(count("audit_logs WHERE action = 'UZAK_ODEME_EKLENDI'"), 1);

    // After a success the same figures are another payment.
    clickRow("Elif");
    EXPECT_EQ(field("Yeni ödeme tutarı (TL)")->value(), "");
    type("Yeni ödeme tutarı (TL)", "150");
    type("Makbuz numarası", "M-9");
    click("Ödeme ekle");
    // The same amount and receipt number now make a second payment, so equal figures alone do not
    // mark a repeat.
    EXPECT_EQ(count("finance_payments"), 2);
}

TEST_F(RemoteManagement, AnEmptySchoolInvitesTheFirstPupil) {
    database().execute("DELETE FROM students");
    signInAsManager();
    screenshot("remote-empty");
    // With the server gone, adding a pupil fails with a notice.
    server.reset();
    click("İlk öğrenciyi ekle");
    EXPECT_EQ(notice(), "İşlem tamamlanamadı. Bağlantıyı kontrol edin.");
    // A newly started server does not revive the screen that was signed in before: the refresh
    // still fails.
    server.emplace();
    click("Listeyi yenile");
    EXPECT_EQ(notice(), "Öğrenci listesi alınamadı.");
}

TEST_F(RemoteManagement, FeesGoToTheYearThatTheListShows) {
    SystemSettings::write("finance_school_year", "2025-2026", Clock::now());
    signInAsManager();
    click("Aidat ve ödeme takibi");
    // Typed without a line break, so the list still shows 2025-2026, and that is the year the fee
    // must go to.
    type("Eğitim dönemi", "2030-2031");
    clickRow("Elif");
    // Three decimals, a thousands separator, a minus sign and a word are all refused.
    for (const char* amount : {"12,345", "1.234,50", "-5", "on"}) {
        type("Yıllık aidat (TL)", amount);
        click("Aidatı kaydet");
        // An assertion that ends the test, because a save that went through would leave no dialog
        // for the next amount.
        ASSERT_EQ(notice(), "İşlem tamamlanamadı: Tutar geçersiz.") << amount;
    }
    click("Ödeme ekle");
    EXPECT_EQ(notice(), "İşlem tamamlanamadı: Ödeme bilgileri geçersiz.");
    type("Yıllık aidat (TL)", "1000");
    // A comma is accepted as the decimal sign: 200,0 is stored as 20000 cents.
    type("Kardeş indirimi (TL)", "200,0");
    screenshot("remote-finance-dialog");
    click("Aidatı kaydet");

    clickRow("Elif");
    type("Yeni ödeme tutarı (TL)", "799.99");
    choose("Ödeme yöntemi", "EFT");
    click("Ödeme ekle");
    EXPECT_EQ(rows().front(), "Elif Yılmaz\nNo: 101 • 3 / A • Ödenen: 799.99 TL\n0.01 TL");
    // 1000 less the sibling discount of 200 leaves 800.00 due; after 799.99 paid, 0.01 remains.
    EXPECT_THAT(shownText(), Holds("Tahakkuk: 800.00 TL\nTahsilat: 799.99 TL\nKalan: 0.01 TL"));
    EXPECT_EQ(count("finance_accounts WHERE school_year = '2025-2026' AND sibling_discount_cents = 20000"),
              1);
    EXPECT_EQ(count("finance_payments WHERE school_year = '2025-2026' AND payment_method = 'EFT'"), 1);
    screenshot("remote-finance");

    type("Eğitim dönemi", "2025&x\n");
    EXPECT_THAT(shownText(), Holds("Aidat bilgileri açılamadı:\nEğitim dönemi geçersiz."));
    // A valid year without any records opens normally, with nothing due.
    type("Eğitim dönemi", "2030-2031\n");
    EXPECT_THAT(shownText(), Holds("Tahakkuk: 0.00 TL"));
}

TEST_F(RemoteManagement, AttendanceIsSavedOnlyForADayThatLoaded) {
    signInAsManager();
    click("Öğrenci devam takibi");
    // The first box belongs to the first pupil listed, and one step down marks that pupil as
    // GELMEDI.
    all<QComboBox>().front()->setFocus();
    press(Qt::Key_Down);
    screenshot("remote-attendance");
    // The office marks another pupil on the call computer meanwhile: only the row changed here is sent.
    database().execute(
        R"(INSERT INTO student_attendance (student_id, attendance_date, status, created_at, updated_at)
                          VALUES (?, '2026-03-09', 'IZINLI', 't', 't'))",
        {ismail.id});
    click("Kaydet");
    EXPECT_EQ(notice(), "Öğrenci devam kayıtları kaydedildi.");
    EXPECT_EQ(count("student_attendance WHERE status = 'GELMEDI'"), 1);
    EXPECT_EQ(count("student_attendance WHERE status = 'IZINLI'"), 1);
    // Two rows and not three: the pupil whom nobody marked gets no record.
    EXPECT_EQ(count("student_attendance"), 2);
    click("Tümünü geldi yap");
    click("Kaydet");
    // Marking everyone present covers the whole class list, so the office's IZINLI is replaced as
    // well.
    EXPECT_EQ(count("student_attendance WHERE attendance_date = '2026-03-09' AND status = 'GELDI'"), 3);

    server.reset();
    click("Kaydet");
    EXPECT_EQ(notice(), "Kayıt tamamlanamadı: Bağlantı reddedildi.");
    click("2026-03-09");
    // Moves the date picker on by one day.
    press(Qt::Key_Right);
    click("Tamam");
    EXPECT_THAT(shownText(),
                AllOf(Holds("2026-03-10"), Holds("Devam takibi açılamadı:\nBağlantı reddedildi.")));
    // The new date is shown but its records did not load. Saving now could write marks that belong
    // to the day before under this date.
    EXPECT_FALSE(button("Kaydet")->isEnabled());
}

TEST_F(RemoteManagement, WithoutTheSupportsKeyNoResetRequestIsOffered) {
    addUser(AppRoles::director);
    show<RemoteMobileScreen>(ClientMode::RemoteManagement);
    click("Sunucuyu otomatik bul");
    click("Şifremi unuttum");
    screenshot("remote-reset-without-key");
    // No SupportDesk has been set up in this test, so the dialog can only say that a reset is
    // unavailable.
    EXPECT_THAT(shownText(), Holds(supportResetUnavailableMessage));
    EXPECT_FALSE(hasButton("Talep kodu oluştur"));
}

TEST_F(RemoteManagement, AForgottenPasswordIsResetOnTheCallComputer) {
    // Has to exist before the dialog is opened, as it makes the request button available.
    const SupportDesk support;
    addUser(AppRoles::director);
    show<RemoteMobileScreen>(ClientMode::RemoteManagement);
    // The request goes to the call computer, so without a server address the dialog asks for one
    // first.
    type("Okul sunucu adresi", "");
    click("Şifremi unuttum");
    EXPECT_THAT(shownText(), Holds("Önce okul sunucu adresini girin."));
    screenshot("remote-sign-in");

    click("Sunucuyu otomatik bul");
    click("Şifremi unuttum");
    click("Talep kodu oluştur");
    click("Talep kodunu kopyala");
    // A wrong code must not use up the request: the right answer to the same code is still
    // accepted afterwards.
    type("Ostrel Elektronik sıfırlama kodu", "yanlış");
    click("Kullanıcı adı ve şifreyi sıfırla");
    screenshot("remote-reset");
    type("Ostrel Elektronik sıfırlama kodu", support.answer(QApplication::clipboard()->text()));
    click("Kullanıcı adı ve şifreyi sıfırla");
    EXPECT_EQ(notice(), "Şifre sıfırlandı. Geçici şifreyle giriş yapabilirsiniz.");
    // The reset also changes the user name, and the sign-in form is filled in with the new one.
    EXPECT_EQ(field("Kullanıcı adı")->value(), SupportDesk::newUsername);
}

} // namespace
} // namespace merovia::test
