/*
 * Types timed key sequences into the window of the terminal test screen and checks how they are
 * sorted into PIN, card or rejected input. typeAt sends the keys, waitForResult waits for the
 * screen to take the value, and events() reads the resulting list. Speed, the chosen rules and the
 * ending by Enter or by silence are varied, with student matching on or off. Several tests also
 * check that typed values stay out of the screen, the error log and the report.
 */
#include "base/files.h"
#include "core/runtime/periods.h"
#include "data/application_paths.h"
#include "features/calls/presentation/terminal_diagnostic_screen.h"
#include "support/center_test.h"
#include "support/school_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;
using testing::SizeIs;

/// How fast the keys of one value follow each other.
struct Typing {
    std::chrono::milliseconds stampedGap; ///< between the key events' own timestamps
    std::chrono::milliseconds arrivalGap; ///< between their arrival, which a slow frame can stretch
};

// The pairs separate the two clocks. In the slow frames case keys arrive 160 ms apart but are
// stamped 15 ms apart, so a screen that judged by arrival would take the reader for something
// slower.
constexpr Typing byHand = {250ms, 250ms};
constexpr Typing byReader = {15ms, 5ms};
constexpr Typing byReaderThroughSlowFrames = {15ms, 160ms};

class TerminalDiagnostic : public CenterTest {
protected:
    // Elif can be found only by PIN and Mert by card number in these tests, so the name in a
    // result also tells which lookup was used.
    TerminalDiagnostic() {
        const Id thirdA = addClass({.level = "3", .branch = "A"});
        addStudent({.firstName = "Elif", .lastName = "Yılmaz", .classId = thirdA, .pin = "1234"});
        addStudent({.firstName = "Mert", .lastName = "Öztürk", .classId = thirdA, .cardUid = "9876543210"});
    }

    void open() {
        signIn();
        openSection("Terminal Donanım ve Giriş Testi");
    }

    /// Sends the keys to the window as the system does: each event carries the time at which it was typed.
    void typeAt(const QString& keys, const Typing& typing) {
        // Waiting before each key lets the event loop run, so the screen's timers can fire between
        // keys. The stamps advance separately by stampedGap and run on from one call to the next.
        for (const QChar character : keys) {
            QTest::qWait(static_cast<int>(typing.arrivalGap.count()));
            keyTime_ += typing.stampedGap;
            // Qt's key codes for digits and capital letters equal their Unicode values, so the
            // cast is enough; a line feed stands for Enter and needs its own key and the text
            // "\r".
            const auto key =
                character == '\n' ? Qt::Key_Return : static_cast<Qt::Key>(character.toUpper().unicode());
            const QString text = character == '\n' ? "\r" : QString(character);
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier, text);
                event.setTimestamp(static_cast<quint64>(keyTime_.count()));
                QCoreApplication::sendEvent(window()->windowHandle(), &event);
            }
        }
    }

    /// Waits until the value is taken, by Enter or by the silence after it.
    void waitForResult(const QString& status) {
        // Returns at once if the text is already on the screen, so two equal results in a row need
        // a different one awaited between them.
        ASSERT_TRUE(waitUntil([&] { return shownText().contains(status); }, 60s)) << shownText();
    }

    /// The list's cards, each as one line.
    QStringList events() {
        QStringList lines = rows();
        lines.replaceInStrings("\n", " • ");
        return lines;
    }

    FakeClock clock{"2026-03-09T14:05:00"};
    std::chrono::milliseconds keyTime_ = 1'000'000ms;
};

TEST_F(TerminalDiagnostic, UnderPinTerminalRulesAHumanTypesAPinAndAReaderACard) {
    open();
    typeAt("123", byHand);
    // The dots do not match the three keys typed, so the mask does not give away the length; the
    // count is shown separately.
    EXPECT_THAT(shownText(), AllOf(Holds("Tampon: ••••••••"), Holds("Karakter sayısı: 3"),
                                   Holds("Son iki tuş aralığı: 250 ms"), Not(Holds("123"))));
    // The fourth key completes Elif's PIN without Enter, so silence ends the value and the event
    // says ZAMAN_ASIMI. The reader's line feed ends the card with ENTER instead.
    typeAt("4", byHand);
    waitForResult("PIN eşleşti: Elif Yılmaz • No: 101");
    typeAt("9876543210\n", byReader);
    waitForResult("KART eşleşti: Mert Öztürk • No: 102");
    screenshot("terminal-diagnostic");

    // The newest event stands first.
    EXPECT_THAT(events(), ElementsAre("14:05 • ENTER • KART • EŞLEŞTİ • Mert Öztürk • DEĞER GİZLENDİ",
                                      "14:05 • ZAMAN_ASIMI • PIN • EŞLEŞTİ • Elif Yılmaz • DEĞER GİZLENDİ"));
    EXPECT_THAT(shownText(), AllOf(Holds("Tampon: -"), Holds("Karakter sayısı: 0")));
    EXPECT_EQ(count("calls") + count("call_events") + count("pin_attempts"), 0) << "a test calls nobody";
}

TEST_F(TerminalDiagnostic, UnderCardReaderRulesOnlyAReaderFormsAValue) {
    // A longer silence before a value is taken keeps a busy test machine from ending one early.
    periods().readerIdle = 1s;
    open();
    // The card reader rules apply once this switch is turned off; the same click further down
    // turns the PIN terminal rules on again.
    click("Şifre Terminali kuralları");
    EXPECT_THAT(shownText(), AllOf(Holds("Çağrı Ekranı modu: bütün geçerli hızlı girişler kart."),
                                   Holds("Kart okuyucu testi; 4 rakam dahil bütün veri kart.")));
    // With matching off, results name just the kind of input, such as "Kart okundu.", and no
    // student.
    click("Kayıtlı öğrenciyi doğrula");

    // Slow frames delay the reader's keys, but their own times keep them together.
    typeAt("1234", byReaderThroughSlowFrames);
    waitForResult("Kart okundu.");
    // The same four digits that were a card a moment ago are refused when typed 250 ms apart: slow
    // keys do not add up to a value here, and the whole attempt leaves a single rejection.
    typeAt("1234", byHand);
    waitForResult("Reddedildi: giriş en az 4 karakter değil.");
    EXPECT_THAT(events(), ElementsAre("14:05 • ZAMAN_ASIMI • RED • giriş en az 4 karakter değil",
                                      "14:05 • ZAMAN_ASIMI • KART • DEĞER GİZLENDİ"));

    click("Şifre Terminali kuralları");
    // Under the PIN terminal rules four digits are a PIN even at reader speed, whereas the card
    // reader rules made them a card.
    typeAt("1234\n", byReader);
    waitForResult("PIN alındı.");
    typeAt("12\n", byReader);
    waitForResult("Reddedildi: giriş en az 4 karakter değil.");
}

TEST_F(TerminalDiagnostic, AVerificationThatFailsSaysSoAndNoneIsTriedWhenSwitchedOff) {
    open();
    // The card lookup now fails with an SQLite error, which must reach the result text and the
    // event list in general words.
    database().execute("ALTER TABLE cards RENAME TO hidden_cards");
    typeAt("9876543210\n", byReader);
    waitForResult("KART doğrulama hatası: Veritabanı işlemi tamamlanamadı. Ayrıntılar hata kaydına yazıldı.");
    EXPECT_THAT(
        events().front(),
        Holds("ENTER • KART • HATA • Veritabanı işlemi tamamlanamadı. Ayrıntılar hata kaydına yazıldı."));

    click("Kayıtlı öğrenciyi doğrula");
    EXPECT_THAT(shownText(), Holds("Yalnız giriş türü sınıflandırılacak."));
    // The table is still missing, so "Kart okundu." proves that no lookup was attempted.
    typeAt("9876543210\n", byReader);
    waitForResult("Kart okundu.");

    database().execute("ALTER TABLE hidden_cards RENAME TO cards");
    click("Kayıtlı öğrenciyi doğrula");
    EXPECT_THAT(shownText(), Holds("Kart/PIN öğrenci eşleşmesi kontrol edilecek; çağrı oluşturulmayacak."));
    typeAt("5555\n", byReader);
    waitForResult("PIN geçerli biçimde okundu ancak aktif öğrenci kaydı bulunamadı.");
    EXPECT_THAT(events().front(), Holds("ENTER • PIN • KAYIT YOK • DEĞER GİZLENDİ"));
    // The log keeps SQLite's own message but must not contain the card number that was being
    // looked up.
    EXPECT_THAT(errorLog(), AllOf(Holds("SQLite: no such table: cards"), Not(Holds("9876543210"))));
}

TEST_F(TerminalDiagnostic, KeysTypedIntoADialogAreNotTested) {
    open();
    ui::confirm(screens()->top(), {.title = "Soru", .text = "Devam?", .confirmLabel = "Evet"}, [] {});
    settle();
    typeAt("1234", byReader);
    // Gives the silence after the last key time to end a value, so that keys which had slipped
    // past the dialog would show up as an event.
    QTest::qWait(800);
    click("Vazgeç");
    EXPECT_THAT(shownText(), Holds("Henüz giriş yapılmadı."));
    EXPECT_THAT(events(), testing::IsEmpty());
}

TEST_F(TerminalDiagnostic, TheSelfTestAndTheListKeepTheNewestFifty) {
    open();
    click("Testi çalıştır");
    EXPECT_THAT(shownText(), Holds("4/4 test geçti."));
    EXPECT_THAT(events(), ElementsAre("OTOMATİK • Test 1: GEÇTİ (beklenen=pin, gerçek=pin)",
                                      "OTOMATİK • Test 2: GEÇTİ (beklenen=card, gerçek=card)",
                                      "OTOMATİK • Test 3: GEÇTİ (beklenen=card, gerçek=card)",
                                      "OTOMATİK • Test 4: GEÇTİ (beklenen=card, gerçek=card)"));

    // A bare Enter is recorded too. With the 4 self-test lines this makes 64 events, so the 14
    // oldest fall out, the self-test lines among them.
    for (int input = 0; input < 60; ++input)
        typeAt("\n", byReader);
    settle();
    EXPECT_THAT(events(), AllOf(SizeIs(50), Not(testing::Contains(Holds("OTOMATİK")))));

    // Clearing resets the result, the list and the key interval but keeps the self-test's summary.
    click("Temizle");
    EXPECT_THAT(shownText(), AllOf(Holds("Test temizlendi."), Holds("Henüz test sonucu yok."),
                                   Holds("4/4 test geçti."), Holds("Son iki tuş aralığı: - ms")));
}

TEST_F(TerminalDiagnostic, TheReportNamesHowInputsWereTakenButNoValue) {
    open();
    typeAt("9876543210\n", byReader);
    waitForResult("KART eşleşti");
    typeAt("1234\n", byHand);
    waitForResult("PIN eşleşti");

    click("Raporu dosyaya kaydet");
    // The name carries the fake clock's date and time, which stay at 14:05:00 for the whole test.
    const QString file = ApplicationPaths::logsFolder() + "/terminal_test_20260309_140500.txt";
    EXPECT_EQ(notice(), "Terminal raporu kaydedildi:\n" + QDir::toNativeSeparators(file));
    const QString expected = "Merovia Terminal Tanılama\n"
                             "Tarih: 2026-03-09T14:05:00.000\n"
                             "Mod: SIFRE_TERMINALI\n"
                             "Öğrenci eşleşmesi: KONTROL_EDILIYOR\n"
                             "Son sonuç: PIN eşleşti: Elif Yılmaz • No: 101\n"
                             "Son tuş aralığı: 250 ms\n"
                             "Otomatik test: Otomatik sınıflandırma testi çalıştırılmadı.\n"
                             "\n"
                             "Son olaylar:\n"
                             "14:05 • ENTER • PIN • EŞLEŞTİ • Elif Yılmaz • DEĞER GİZLENDİ\n"
                             "14:05 • ENTER • KART • EŞLEŞTİ • Mert Öztürk • DEĞER GİZLENDİ";
    // Compares the whole file, so a change in wording, line order or line endings fails here. The
    // clipboard must hold the same text, date line included, as the clock has not moved.
    EXPECT_EQ(QString::fromUtf8(readFile(file)), expected);
    EXPECT_THAT(QDir(ApplicationPaths::logsFolder()).entryList(QDir::Files),
                ElementsAre("terminal_test_20260309_140500.txt"));

    click("Raporu kopyala");
    EXPECT_EQ(notice(), "Terminal test raporu panoya kopyalandı.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    // The folder cannot be made where a file of that name stands.
    const QString logs = ApplicationPaths::logsFolder();
    QDir(logs).removeRecursively();
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. The path is then taken by a file, and saving must report failure.
    QFile(logs).open(QIODevice::WriteOnly);
    click("Raporu dosyaya kaydet");
    EXPECT_THAT(notice(), Holds("Terminal raporu kaydedilemedi:\n"));
}

} // namespace
} // namespace merovia::test
