/*
 * Drives the call terminal, both as call screen and as PIN terminal, with key events, clicks and
 * scripted camera and speech programs. Key events carry times from a hand-advanced counter, so a
 * reader's quick keys and a person's slow ones can be told apart whatever the speed of the
 * machine; timers and background work run in real time and are waited for. A read passes from keys
 * to a busy screen, to rows in calls, to the pupil shown, and then to the announcement and photo,
 * and the tests check these stages separately. The second fixture repeats this as a rush of
 * guardians while the camera hangs or lags.
 */
#include "core/logging/runtime_log_service.h"
#include "features/announcements/domain/announcement_phrase_builder.h"
#include "features/calls/data/call_repository.h"
#include "features/calls/presentation/call_terminal_screen.h"
#include "features/calls/services/call_photo_queue.h"
#include "features/camera/data/camera_settings_repository.h"
#include "features/server/services/remote_access_server.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/screen_test.h"
#include "support/stand_in.h"
#include "support/stand_in_camera.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::Not;

class CallTerminal : public ScreenTest {
protected:
    TavrinEkrani* open(bool pinTerminal = false) {
        screen = show<TavrinEkrani>(pinTerminal);
        return screen;
    }

    /// Keys as a reader types them, at their own times and with no chance for the screen to run in between.
    void readerTypes(const QString& text, std::chrono::milliseconds gap = 8ms) {
        // The events are delivered directly, so no timer or background result gets a turn between
        // two characters.
        for (const QChar character : text) {
            keyTime += gap;
            // Qt's key codes for letters are those of the capitals, so the code is raised while
            // the text keeps the case that was typed.
            send(static_cast<Qt::Key>(character.toUpper().unicode()), QString(character));
        }
    }

    // Does not advance keyTime itself: an Enter sent right after readerTypes bears the time of the
    // last character and so belongs to the same quick run. A test that wants a person's Enter must
    // advance keyTime first.
    void send(Qt::Key key, const QString& text = {}) {
        // Keys go where the focus is, as on a real desk, so with a dialog open they reach its
        // field.
        QWidget* target = window()->focusWidget() ? window()->focusWidget() : window();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        event.setTimestamp(static_cast<quint64>(keyTime.count()));
        QApplication::sendEvent(target, &event);
    }

    /// Keys as a person types them, well apart.
    void personTypes(const QString& text) {
        // 300 ms between keys is far slower than the reader's 8 ms, so these are judged as typed
        // by hand.
        readerTypes(text, 300ms);
        settle();
    }

    void readCard(const QString& number) {
        readerTypes(number);
        send(Qt::Key_Return);
        settleRead();
    }

    void settleRead() {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(waitUntil([this] { return !screen->isBusy(); }));
        settle();
    }

    // Gives an empty string both when there is no name label and when it is hidden, so a test can
    // check that nobody is shown.
    QString shownName() const {
        const auto* name = screen->findChild<QLabel*>("pupilName");
        return name && name->isVisible() ? name->text() : QString();
    }

    void tap(const QString& key) { QTest::mouseClick(button(key), Qt::LeftButton); }

    // The settings are saved while somebody is signed in. The session is then cleared, so the
    // terminal is tested with nobody signed in.
    static void useCamera(const StandInCamera& camera) {
        signIn();
        CameraSettingsRepository().save(camera.settings());
        SessionContext::instance().clear();
    }

    // The text typed at the desk and the pupil it must call. The text need not be a card number:
    // one test puts a PIN here.
    struct Guardian {
        QString card;
        Student pupil;
    };

    /// Pupils with ten-digit cards, as the guardians of a class come after the bell.
    static std::vector<Guardian> addGuardians(int count, qint64 firstCard) {
        std::vector<Guardian> guardians;
        for (int index = 0; index < count; ++index) {
            const QString card = QString::number(firstCard + index);
            guardians.push_back({card, addStudent({.firstName = "Deniz",
                                                   .lastName = QString("Kaya %1").arg(card.right(3)),
                                                   .pin = std::nullopt,
                                                   .cardUid = card})});
        }
        return guardians;
    }

    /// Reads one value every 0.3 s on a fixed schedule, each typed at 12 ms a key and ended with Enter, with
    /// the screen running in between as it does at the desk. Each pupil must be called and shown within a
    /// second of its Enter, and the last one stays on the card.
    void readRush(const std::vector<Guardian>& guardians) {
        QElapsedTimer clock;
        clock.start();
        std::map<Id, qint64> enteredAt;
        std::map<Id, qint64> shownAt;
        // Lets the screen run until the given moment of the rush and meanwhile notes who is shown.
        // The condition is polled, so it doubles as the observer; the extra second only keeps
        // waitUntil from giving up before the moment is reached.
        const auto runUntil = [&](qint64 milliseconds) {
            (void)waitUntil(
                [&] {
                    if (!screen->isBusy() && screen->lastCall().student)
                        shownAt.try_emplace(screen->lastCall().student->id, clock.elapsed());
                    return clock.elapsed() >= milliseconds;
                },
                std::chrono::milliseconds(milliseconds - clock.elapsed()) + 1s);
        };
        for (size_t index = 0; index < guardians.size(); ++index) {
            for (const QChar character : guardians[index].card) {
                keyTime += 12ms;
                send(static_cast<Qt::Key>(character.unicode()), QString(character));
                // The wait between keys is real as well as stamped, so timers and results can come
                // in the middle of a number.
                runUntil(clock.elapsed() + 12);
            }
            send(Qt::Key_Return);
            enteredAt[guardians[index].pupil.id] = clock.elapsed();
            // The schedule is absolute: read 0 ends at 300 ms, read 1 at 600 ms. Ten keys take
            // about 120 ms and leave about 180 ms of pause, and a read that ran late shortens the
            // next pause instead of shifting the whole rush.
            runUntil(static_cast<qint64>(index + 1) * 300);
        }
        // The last pupil gets the full second that the others are allowed as well.
        runUntil(clock.elapsed() + 1000);
        for (const Guardian& guardian : guardians) {
            const Id id = guardian.pupil.id;
            const auto shown = shownAt.find(id);
            // A pupil who was never seen fails here too; the first half of the condition keeps the
            // end iterator from being read.
            EXPECT_TRUE(shown != shownAt.end() && shown->second - enteredAt[id] <= 1000)
                << guardian.card.toStdString() << " shown "
                << (shown == shownAt.end() ? "never" : std::to_string(shown->second - enteredAt[id]) + " ms")
                << " after its Enter";
            EXPECT_EQ(count("calls WHERE student_id = " + std::to_string(id)), 1)
                << guardian.card.toStdString();
        }
        EXPECT_EQ(shownName(), guardians.back().pupil.fullName());
    }

    /// How the photos of these pupils' calls went: photo status and error, and how many calls each.
    std::map<QString, int> photoOutcomes(const std::vector<Guardian>& guardians) {
        std::map<QString, int> outcomes;
        for (const Guardian& guardian : guardians) {
            const QString outcome =
                database()
                    .queryOne("SELECT photo_status, error_message FROM calls WHERE student_id = ?",
                              {guardian.pupil.id},
                              [](const Row& row) {
                                  // Without an error the key still ends in the blank, so a photo
                                  // that went well is counted under "BASARILI ".
                                  return row.text("photo_status") + " " +
                                         row.optionalText("error_message").value_or("");
                              })
                    .value_or("no call");
            ++outcomes[outcome];
        }
        return outcomes;
    }

    // Only ever raised, also across several screens in one test, so no key bears an earlier time
    // than the one before. What matters is the difference between two keys, not the start value.
    std::chrono::milliseconds keyTime{100000};
    // Set by open to the screen it showed last. Neither show called directly nor replaceAll renews
    // it, so a test that closes the screen must call open before using it again.
    TavrinEkrani* screen = nullptr;
};

TEST_F(CallTerminal, AReadCardShowsItsPupilAtOnceAndTheSameCardAgainChangesNothing) {
    FakeClock clock;
    const Student defne = addStudent({.firstName = "Defne", .lastName = "Çağlayan", .cardUid = "04A1B2C3"});
    open();
    EXPECT_THAT(shownText(), AllOf(Holds("Kart veya PIN Bekleniyor"), Holds("Kart okuyucu sürekli dinlemede"),
                                   Holds("Merovia • Çağrı Ekranı"), Holds("BEKLENİYOR")));

    // Typed in small letters, stored in capitals; the repeat below comes in capitals and is still
    // the same card.
    readCard("04a1b2c3");
    EXPECT_EQ(shownName(), "Defne Çağlayan");
    EXPECT_EQ(count("calls WHERE card_uid = '04A1B2C3' AND status = 'EKRANDA_GOSTERILDI'"), 1);
    EXPECT_THAT(shownText(), AllOf(Holds("ÇAĞRI GÖSTERİLDİ"), Holds("Kart ile çağrı"),
                                   Holds("Hedef: ANA_CAGRI"), Holds("Saat: 14:05:00")));
    // Without camera settings the call is complete as it is.
    EXPECT_EQ(screen->lastCall().photoText, "Kamera devre dışı; çağrı tamamlandı");
    EXPECT_EQ(database().text("SELECT photo_status FROM calls"), "AYAR_YOK");
    EXPECT_EQ(notice(), "");

    readCard("04A1B2C3");
    EXPECT_EQ(notice(), "") << "a repeat within four seconds shows nothing";
    EXPECT_EQ(count("calls"), 1);
    EXPECT_EQ(screen->lastCall().student->id, defne.id);

    // The fake clock has not moved since the first read. These 5 s end the repeat window, so the
    // card is looked up again and meets its open call, which now earns a notice.
    clock.advance(5s);
    readCard("04A1B2C3");
    EXPECT_EQ(notice(), "Defne Çağlayan için zaten bekleyen aktif çağrı bulunuyor.");
    EXPECT_EQ(screen->lastCall().photoText, "Aktif çağrı zaten listede");
    EXPECT_EQ(shownName(), "Defne Çağlayan");
    EXPECT_EQ(count("calls"), 1);
}

TEST_F(CallTerminal, ASlowFrameDoesNotSplitACardNumberButAPauseDoes) {
    addStudent({.firstName = "Yusuf", .cardUid = "9F3E2A17"});
    open();
    readerTypes("9F3E");
    // The window was busy for 300 ms while the reader typed on: the idle time has run out, and the toolkit
    // may hand over the timer before the keys that wait. Their own times stand 8 ms apart.
    std::this_thread::sleep_for(300ms);
    QCoreApplication::processEvents();
    readerTypes("2A17");
    // No Enter is sent, so only the idle timer can submit the number. The name shows that both
    // halves arrived as one value.
    ASSERT_TRUE(waitUntil([this] { return count("calls") == 1; }, 60s)) << "submitted by the idle timer";
    settleRead();
    EXPECT_EQ(shownName(), "Yusuf Yılmaz");

    // A person pausing for 121 ms between two keys starts a new value; the first part is dropped.
    readerTypes("12");
    // readerTypes adds its own 8 ms before the first key, which makes the gap 113 + 8 = 121 ms.
    keyTime += 113ms;
    readerTypes("34567");
    send(Qt::Key_Return);
    settleRead();
    EXPECT_EQ(notice(), "Tanımsız veya pasif kart okutuldu.");
    // Neither the value that was read nor the one joined with the dropped part may reach the log.
    EXPECT_THAT(errorLog(), Not(Holds("34567")));
    EXPECT_THAT(errorLog(), Not(Holds("1234567")));
    EXPECT_EQ(count("calls"), 1);
}

TEST_F(CallTerminal, SaysCalmlyWhileTheTeachersCannotBeReachedAndWhenTheyCanAgain) {
    // Shortened so that the screen notices the returning network within the test's waiting time.
    periods().serverAddressCheck = 20ms;
    RemoteAccessServer& server = RemoteAccessServer::instance();
    // As long as this object lives, the server finds no usable address of its own. The optional
    // lets the test end that state at a chosen moment, by reset, while the screen stays open.
    auto noAddress = std::make_optional<OwnAddress>();
    server.start();
    open();
    EXPECT_THAT(shownText(), Holds("Çağrı Takibi: Hazırlanıyor / teslim edildi")) << "where nobody asks";
    // Unlike open, this passes the question whether the network is lacking, and only then does the
    // screen have something to report.
    show<TavrinEkrani>(false, [&server] { return server.lacksSchoolNetwork(); });
    EXPECT_THAT(shownText(), Holds("Çağrı Takibi: Okul ağı bekleniyor; öğretmenlere ulaşılamıyor"));
    screenshot("call-screen-without-network");

    noAddress.reset();
    EXPECT_TRUE(
        waitUntil([this] { return shownText().contains("Çağrı Takibi: Hazırlanıyor / teslim edildi"); }));
    server.stop();
}

TEST_F(CallTerminal, UnknownAndShortValuesOpenNoCall) {
    addStudent({.cardUid = "04A1", .isActive = false});
    open();
    readCard("04A1");
    EXPECT_EQ(notice(), "Tanımsız veya pasif kart okutuldu.");
    EXPECT_THAT(shownText(),
                AllOf(Holds("Kart veya PIN Bekleniyor"), Holds("Tanımsız veya pasif kart okutuldu.")));
    readCard("ABC");
    EXPECT_EQ(count("calls"), 0);
    EXPECT_EQ(shownName(), "");
}

TEST_F(CallTerminal, TheReaderIsDeafWhileADialogOrTheTrackingScreenIsOpen) {
    addStudent({.firstName = "Ali", .cardUid = "ABCDEFAB"});
    addStudent({.firstName = "Ece", .pin = "4827"});
    open();
    click("4 haneli PIN ile çağır");
    ASSERT_TRUE(hasDialog());
    readCard("ABCDEFAB");
    EXPECT_EQ(count("calls"), 0);
    // The letter is refused by the field, so four keys leave three digits and nothing is submitted
    // yet.
    personTypes("48a2");
    EXPECT_EQ(field("Öğrenci PIN’i")->value(), "482");
    // The fourth digit submits by itself; no Enter follows.
    personTypes("7");
    settleRead();
    EXPECT_FALSE(hasDialog());
    EXPECT_EQ(shownName(), "Ece Yılmaz");
    EXPECT_THAT(shownText(), Holds("PIN ile çağrı"));

    click("4 haneli PIN ile çağır");
    click("Vazgeç");
    click("Aktif çağrı takibi");
    ASSERT_EQ(screens()->depth(), 2);
    // The one call counted here is the one made by PIN in the dialog. The card must add none while
    // another screen lies on top.
    readCard("ABCDEFAB");
    EXPECT_EQ(count("calls"), 1) << "the tracking screen is open";
    screens()->remove(screens()->top());
    settle();
    // The same card is taken at once because the reads made while the screen was deaf never
    // reached the service and so did not start a repeat window.
    readCard("ABCDEFAB");
    EXPECT_EQ(shownName(), "Ali Yılmaz") << "reader input is back after the dialog and the tracking screen";
    EXPECT_EQ(count("calls"), 2);
}

TEST_F(CallTerminal, ACardReadIntoThePinDialogCallsNobodyAndLeavesNothingBehind) {
    addStudent({.firstName = "Elif", .cardUid = "8413572345"});
    const Id ali = addStudent({.firstName = "Ali", .pin = "8413"}).id;
    addStudent({.firstName = "Zeynep", .pin = "2345"});
    addStudent({.firstName = "Deniz", .cardUid = "0004000004"});
    addStudent({.firstName = "Kart", .cardUid = "4827"});
    // Two kinds of screen times three reader speeds make six rounds. The slowest, 50 ms a key,
    // must still be recognised as a reader.
    for (const bool pinTerminal : {false, true}) {
        for (const auto gap : {8ms, 12ms, 50ms}) {
            const std::string where =
                (pinTerminal ? "terminal " : "call screen ") + std::to_string(gap.count());
            open(pinTerminal);
            click("4 haneli PIN ile çağır");
            // The cards of a pupil whose number begins with somebody's PIN and of one whose number holds no
            // PIN at all, then a card of four characters: a reader types them all into the field.
            for (const QString card : {"8413572345", "0004000004", "4827"}) {
                readerTypes(card, gap);
                send(Qt::Key_Return);
                settleRead();
                ASSERT_TRUE(hasDialog()) << where << ": " << card.toStdString();
                EXPECT_EQ(field("Öğrenci PIN’i")->value(), "") << where << ": " << card.toStdString();
            }
            EXPECT_EQ(count("calls"), 0) << where;
            // Attempts are what the PIN lock counts, so cards held to the reader here must not use
            // any up.
            EXPECT_EQ(count("pin_attempts"), 0) << where << ": no PIN was tried";
            EXPECT_EQ(shownName(), "") << where;

            // Without its Enter, the read is over at the next pause.
            readerTypes("8413572345", gap);
            // Ends the run of reader keys. personTypes then adds its own 300 ms before the first
            // digit, and the digits left from the card must be gone by then or they would be
            // joined to the PIN.
            keyTime += CardReaderInputBuffer::readerKeyGap + 1ms;
            // A person who types the PIN, however soon after, calls the pupil.
            personTypes("8413");
            settleRead();
            EXPECT_FALSE(hasDialog()) << where;
            EXPECT_EQ(shownName(), "Ali Yılmaz") << where;
            EXPECT_THAT(shownText(), Holds("PIN ile çağrı")) << where;
            EXPECT_EQ(count("calls"), 1) << where;
            EXPECT_EQ(count("pin_attempts"), 1) << where;
            // The open call would make the next round's PIN a duplicate, and the counts of 0 and 1
            // start anew in each round, so calls and attempts are both cleared.
            CallRepository().updateCallStatus(*CallRepository().findActiveCall(ali), CallStatus::cancelled);
            database().execute("DELETE FROM calls");
            database().execute("DELETE FROM pin_attempts");
        }
    }
}

TEST_F(CallTerminal, ACardReadOverTheTrackingScreenMovesNoCall) {
    const Student elif = addStudent({.firstName = "Elif", .cardUid = "8413572345"});
    addCall(addStudent({.firstName = "Can", .lastName = "Demir"}).id);
    for (const bool pinTerminal : {false, true}) {
        open(pinTerminal);
        click("Aktif çağrı takibi");
        ASSERT_EQ(screens()->depth(), 2);
        // Somebody began to cancel Can's call; the question waits for an answer.
        clickRow("Can Demir", "İptal");
        ASSERT_TRUE(hasDialog());
        readerTypes("8413572345", 12ms);
        // Bears the same time as the card's last digit, and this is how it is known for the
        // reader's Enter and kept from the question.
        send(Qt::Key_Return);
        settle();
        EXPECT_TRUE(hasDialog()) << pinTerminal << ": a card's Enter answers no question";
        EXPECT_EQ(count("calls WHERE status = 'EKRANDA_GOSTERILDI'"), 1) << pinTerminal;
        click("Vazgeç");

        // A person's Enter still goes to the question.
        clickRow("Can Demir", "İptal");
        // Two seconds after the last key, Enter can no longer belong to a card.
        keyTime += 2s;
        send(Qt::Key_Return);
        settle();
        EXPECT_FALSE(hasDialog()) << pinTerminal;

        screens()->remove(screens()->top());
        settle();
        // Only the call that was waiting from the start may exist: the digits read over the other
        // screen were dropped, not kept for later.
        EXPECT_EQ(count("calls"), 1) << pinTerminal << ": nor is the card taken up once the screen is back";
        readCard("8413572345");
        EXPECT_EQ(screen->lastCall().student->id, elif.id) << pinTerminal;
        database().execute("DELETE FROM calls WHERE student_id = ?", {elif.id});
        // Undoes whatever the answered question did to the waiting call, since the next round
        // again expects exactly one call in this status. The card's call is deleted above so that
        // the card can open one again.
        database().execute("UPDATE calls SET status = 'EKRANDA_GOSTERILDI'");
    }
}

TEST_F(CallTerminal, DigitsLeftOnThePadOrInTheDialogAreNotJoinedToTheNextGuardians) {
    // Shortened so that unfinished digits run out while the test waits.
    periods().pinEntryIdle = 300ms;
    addStudent({.firstName = "Deniz", .cardUid = "0004000004"});
    addStudent({.firstName = "Kerem", .pin = "4821"});
    // The pad's dots are drawn, not written, so their state is read from the accessible
    // description, such as "2 / 4". An empty string means that no such widget was found.
    const auto filledDots = [this] {
        for (const QWidget* widget : screen->findChildren<QWidget*>()) {
            if (widget->accessibleName() == "Girilen rakamlar")
                return widget->accessibleDescription();
        }
        return QString();
    };
    for (const bool pinTerminal : {false, true}) {
        open(pinTerminal);
        // A guardian taps two digits and walks away; a card is read.
        tap("4");
        tap("8");
        EXPECT_EQ(filledDots(), "2 / 4");
        readCard("0004000004");
        EXPECT_EQ(shownName(), "Deniz Yılmaz") << pinTerminal;
        EXPECT_EQ(filledDots(), "0 / 4") << pinTerminal;
        tap("2");
        tap("1");
        settleRead();
        EXPECT_EQ(count("calls"), 1) << pinTerminal << ": 4 and 8 were forgotten";

        // Two digits that nobody finishes are gone after a while, and the dots say so.
        tap("SİL");
        tap("4");
        tap("8");
        ASSERT_TRUE(waitUntil([&] { return filledDots() == "0 / 4"; }, 5s)) << pinTerminal;
        tap("2");
        tap("1");
        settleRead();
        EXPECT_EQ(count("calls"), 1) << pinTerminal;
        EXPECT_EQ(count("pin_attempts"), 0) << pinTerminal;

        // The same in the dialog.
        click("4 haneli PIN ile çağır");
        personTypes("48");
        EXPECT_EQ(field("Öğrenci PIN’i")->value(), "48");
        ASSERT_TRUE(waitUntil([&] { return field("Öğrenci PIN’i")->value().isEmpty(); }, 5s)) << pinTerminal;
        personTypes("21");
        // The dialog closes once a PIN has called somebody, so its staying open shows that 21 was
        // not joined to 48.
        EXPECT_TRUE(hasDialog()) << pinTerminal;
        click("Vazgeç");
        EXPECT_EQ(count("calls"), 1) << pinTerminal;
        database().execute("DELETE FROM calls");
    }
}

TEST_F(CallTerminal, ANewCallTakesAwayTheBarOfTheReadBefore) {
    addStudent({.firstName = "Defne", .cardUid = "04A1B2C3"});
    addStudent({.firstName = "Mert", .pin = "2580"});
    for (const bool pinTerminal : {false, true}) {
        open(pinTerminal);
        readCard("FFFF0000");
        EXPECT_EQ(notice(), "Tanımsız veya pasif kart okutuldu.");
        readCard("04A1B2C3");
        EXPECT_EQ(shownName(), "Defne Yılmaz");
        EXPECT_EQ(notice(), "") << pinTerminal;

        // The bar has to be there again before the PIN is entered, otherwise the second half would
        // prove nothing about reads from the pad.
        readCard("FFFF0001");
        for (const QString digit : {"2", "5", "8", "0"})
            tap(digit);
        settleRead();
        EXPECT_EQ(shownName(), "Mert Yılmaz");
        EXPECT_EQ(notice(), "") << pinTerminal;
        database().execute("DELETE FROM calls");
    }
}

TEST_F(CallTerminal, TheTouchPadCallsAFamilyAtTheFourthDigit) {
    const Id first = addStudent({.firstName = "Zeynep", .lastName = "Kılıç", .familyCode = "KILIC"}).id;
    addStudent({.firstName = "Mert", .lastName = "Kılıç", .pin = "2580", .familyCode = "KILIC"});
    open();
    EXPECT_FALSE(button("ÖĞRENCİYİ ÇAĞIR")->isEnabled());
    // Both delete keys are pressed on an empty pad, where they must change nothing.
    tap("⌫");
    tap("SİL");
    for (const QString digit : {"2", "5", "8"})
        tap(digit);
    EXPECT_FALSE(button("ÖĞRENCİYİ ÇAĞIR")->isEnabled()) << "four digits or none";
    tap("0");
    // Checked before the event loop runs again: the fourth digit starts the read at once, and the
    // pad is locked until it is done, so a fifth tap cannot begin another entry.
    EXPECT_TRUE(screen->isBusy());
    EXPECT_FALSE(button("1")->isEnabled());
    EXPECT_TRUE(hasButton("ÇAĞRI OLUŞTURULUYOR"));
    EXPECT_THAT(shownText(), Holds("Giriş işleniyor"));
    settleRead();
    EXPECT_EQ(count("calls WHERE card_uid = 'PIN'"), 2);
    // The call kept for the photo is that of the first sibling, while the name shown below is that
    // of the PIN's owner.
    EXPECT_EQ(screen->lastCall().callId,
              database().integer("SELECT id FROM calls WHERE student_id = ?", {first}));
    EXPECT_EQ(shownName(), "Mert Kılıç");
    EXPECT_THAT(shownText(), Holds("PIN ile çağrı"));
    EXPECT_TRUE(button("1")->isEnabled());
    EXPECT_TRUE(hasButton("ÖĞRENCİYİ ÇAĞIR"));
}

TEST_F(CallTerminal, ACardReadWhileTheLastReadIsHandledIsLostWhole) {
    addStudent({.firstName = "Mert", .pin = "2580"});
    const Id byPin = addStudent({.firstName = "Can", .pin = "5678"}).id;
    const Id byCard = addStudent({.firstName = "Kart", .cardUid = "5678"}).id;
    for (const bool pinTerminal : {true, false}) {
        open(pinTerminal);
        // The tail 5678 is both a PIN and a card number. The PIN terminal would take it as the PIN
        // and the call screen as the card, so the pupil who could be called by mistake depends on
        // the screen.
        const Id fragmentsPupil = pinTerminal ? byPin : byCard;
        const std::string fragmentsCalls = "calls WHERE student_id = " + std::to_string(fragmentsPupil);
        for (const QString digit : {"2", "5", "8", "0"})
            tap(digit);
        ASSERT_TRUE(screen->isBusy());
        // Card 0012345678 is held to the reader while the PIN is handled; its last keys come after.
        readerTypes("001234");
        settleRead();
        readerTypes("5678");
        send(Qt::Key_Return);
        settleRead();
        EXPECT_EQ(count(fragmentsCalls), 0) << pinTerminal;
        EXPECT_EQ(shownName(), "Mert Yılmaz") << pinTerminal;

        // The same keys after a pause are a read of their own.
        keyTime += CardReaderInputBuffer::maximumKeyGapFor(pinTerminal) + 1ms;
        readerTypes("5678");
        send(Qt::Key_Return);
        settleRead();
        EXPECT_EQ(count(fragmentsCalls), 1) << pinTerminal;
    }
}

TEST_F(CallTerminal, OnlyThePinTerminalReadsFourTypedDigitsAsAPin) {
    addStudent({.firstName = "Ece", .pin = "4827"});
    addStudent({.firstName = "Kart", .cardUid = "4827"});
    open(true);
    EXPECT_THAT(shownText(), AllOf(Holds("4 rakam yazın veya kart okutun"), Holds("PIN ve kart girişi hazır"),
                                   Holds("Merovia • Şifre Terminali")));
    // 600 ms between digits would split a value on the call screen, where 121 ms is enough, but
    // the PIN terminal must allow for slow typing.
    readerTypes("4827", 600ms);
    ASSERT_TRUE(waitUntil([this] { return count("calls") == 1; }, 60s)) << "read 700 ms after the last digit";
    settleRead();
    EXPECT_EQ(shownName(), "Ece Yılmaz");
    screenshot("pin_terminal_pupil");

    open(false);
    // The same four digits as before, but on the call screen they are looked up as a card and call
    // the other pupil.
    readCard("4827");
    EXPECT_EQ(shownName(), "Kart Yılmaz");
}

TEST_F(CallTerminal, AFailedReadIsShownAndLoggedWithoutTheCardNumber) {
    addStudent({.cardUid = "77665544"});
    open();
    // Without this table the call's event cannot be written, which makes the read fail on its way.
    database().execute("DROP TABLE call_events");
    readCard("77665544");
    EXPECT_THAT(notice(), Holds("Çağrı oluşturulamadı: "));
    EXPECT_EQ(screen->lastCall().photoText, "Fotoğraf çekilmedi");
    EXPECT_FALSE(screen->isBusy());
    // The log is flushed first so that the entry is there to be read. It names the length of the
    // number, 8, but never the number.
    RuntimeLogService::flush();
    EXPECT_THAT(errorLog(), AllOf(Holds("KART_CAGRISI"), Holds("KartUzunluk=8"), Not(Holds("77665544"))));
}

TEST_F(CallTerminal, AProfilePhotoThatCannotBeReadLeavesTheCallShownAndAnnounced) {
    const StandIn espeak("espeak-ng");
    // A path that exists but gives no bytes, as a file locked by another program does.
    const QString photo = path("kilitli.jpg");
    // A directory at the photo's path: it exists, yet it cannot be read as a picture.
    ASSERT_TRUE(QDir().mkpath(photo));
    addStudent({.firstName = "Lale", .lastName = "Aydın", .cardUid = "5A5A5A5A", .photoPath = photo});
    open();
    readCard("5A5A5A5A");
    EXPECT_EQ(count("calls"), 1);
    EXPECT_EQ(shownName(), "Lale Aydın");
    EXPECT_EQ(notice(), "");
    EXPECT_TRUE(screen->lastCall().photo.isNull());
    EXPECT_EQ(screen->lastCall().photoText, "Kamera devre dışı; çağrı tamamlandı");
    // The announcement runs in the background, so it is waited for; a failed profile photo must
    // not cost it.
    EXPECT_TRUE(waitUntil([&] { return espeak.calls().size() == 1; }));
}

TEST_F(CallTerminal, AReadWhoseScreenClosesMeanwhileStillCallsOrIsLogged) {
    const StandIn espeak("espeak-ng");
    addStudent({.cardUid = "12121212"});
    addStudent({.cardUid = "34343434"});
    open();
    readerTypes("12121212");
    // The read waits for the database until its screen is gone, however quickly the machine could answer.
    database().transaction([&] {
        send(Qt::Key_Return);
        screens()->replaceAll([] { return new ui::Page("Yönetim"); });
        // Widgets given to deleteLater normally go when control is back in the event loop. Here
        // that would be after the transaction, so the deletions are run by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    settle();
    EXPECT_EQ(count("calls"), 1);
    // The call itself outlives the screen, but photo and announcement are steps of the screen and
    // are dropped with it, which leaves the photo status at its first value.
    EXPECT_EQ(count("calls WHERE photo_status = 'BEKLIYOR'"), 1) << "no photo step follows";
    EXPECT_TRUE(espeak.calls().empty());
    EXPECT_EQ(notice(), "");

    open();
    database().execute("DROP TABLE call_events");
    readerTypes("34343434");
    send(Qt::Key_Return);
    // This time the read fails while nobody is left to show it, so the log is the only trace of
    // the lost call.
    screens()->replaceAll([] { return new ui::Page("Yönetim"); });
    settle();
    RuntimeLogService::flush();
    EXPECT_THAT(errorLog(), AllOf(Holds("KART_CAGRISI"), Holds("KartUzunluk=8"), Not(Holds("34343434"))));
}

TEST_F(CallTerminal, ASpecialStatusIsShownInItsColour) {
    const QString photo = drawPortrait(path("elif.jpg"), QColor(0xC6, 0x28, 0x28));
    addStudent({.firstName = "Elif Naz",
                .lastName = "Öztürk",
                .classId = addClass({.level = "4", .branch = "B"}),
                .cardUid = "A1B2C3D4",
                .specialStatusColor = "RED",
                .photoPath = photo});
    addStudent({.firstName = "Ömer",
                .lastName = "Şahin",
                .cardUid = "B2C3D4E5",
                .specialStatusColor = "ORANGE",
                .specialStatusNote = "Yalnızca annesine teslim edilir"});
    open();
    screenshot("call_screen_waiting");
    readCard("A1B2C3D4");
    EXPECT_EQ(shownName(), "Elif Naz Öztürk");
    EXPECT_FALSE(screen->lastCall().photo.isNull());
    EXPECT_EQ(screen->lastCall().photoText, "Kamera devre dışı; çağrı tamamlandı");
    EXPECT_THAT(shownText(), AllOf(Holds("4 / B"), Holds(StudentSpecialColors::label("RED"))));
    screenshot("call_screen_pupil");
    window()->setFixedSize(1920, 1080);
    screenshot("call_screen_pupil_1920");
    window()->setFixedSize(900, 720);
    screenshot("call_screen_pupil_narrow");
    // Back to the usual size, so that the reads and pictures that follow do not depend on the
    // sizes tried here.
    window()->setFixedSize(1280, 720);

    readCard("B2C3D4E5");
    EXPECT_THAT(shownText(), Holds("Yalnızca annesine teslim edilir"));
    screenshot("call_screen_note");
}

TEST_F(CallTerminal, ThePupilsNameIsNeverSqueezedAndGrowsWithTheScreen) {
    const Id classId = addClass({.level = "4", .branch = "B"});
    const Id shortName =
        addStudent({.firstName = "Ece", .lastName = "Su", .classId = classId, .cardUid = "C1C1C1C1"}).id;
    const Id longName =
        addStudent({.firstName = "Muhammed Emir Abdurrahman",
                    .lastName = "Karaosmanoğlu",
                    .classId = classId,
                    .cardUid = "C2C2C2C2",
                    .specialStatusColor = "ORANGE",
                    .specialStatusNote = "Yalnızca annesine ya da babaannesine teslim edilir"})
            .id;
    open();
    std::map<QString, int> namePixels;
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(900, 720)}) {
        window()->setFixedSize(size);
        // The cards alternate on purpose. The service remembers one read at a time, so each card
        // pushes the other out and none is ignored as a repeat in the next round.
        for (const QString card : {"C1C1C1C1", "C2C2C2C2"}) {
            // Each read must open a call again, so the one of the round before is closed first.
            if (const auto open = CallRepository().findActiveCall(card == "C1C1C1C1" ? shortName : longName))
                CallRepository().updateCallStatus(*open, CallStatus::cancelled);
            readCard(card);
            const auto* name = window()->findChild<QLabel*>("pupilName");
            const auto classLines = all<QLabel>();
            const auto classLine = std::ranges::find_if(
                classLines, [](const QLabel* label) { return label->text() == "4 / B"; });
            ASSERT_NE(classLine, classLines.end());
            const QString where = QString("%1x%2 %3").arg(size.width()).arg(size.height()).arg(name->text());
            // The label wraps its text, so the height it needs depends on its width. Anything
            // lower would cut off a line of the long name.
            EXPECT_GE(name->height(), name->heightForWidth(name->width())) << where;
            // Both rectangles are in the coordinates of the parent, so the comparison holds as
            // long as the name and the class line share one.
            EXPECT_GE((*classLine)->geometry().top(), name->geometry().bottom()) << where;
            EXPECT_GE(name->font().pixelSize(), 24) << where;
            namePixels[QString("%1 %2").arg(size.width()).arg(card)] = name->font().pixelSize();
        }
    }
    // Compares the short name with itself at two window sizes, so the text length plays no part in
    // the difference.
    EXPECT_GT(namePixels["1920 C1C1C1C1"], namePixels["1280 C1C1C1C1"]);
    window()->setFixedSize(1280, 720);
}

TEST_F(CallTerminal, EachNewCallIsAnnouncedAndPhotographedAndALatePhotoKeepsToItsOwnCall) {
    // A hanging camera would otherwise hold the test for the full limit at each attempt.
    periods().cameraLimit = 300ms;
    periods().cameraRetryPause = 20ms;
    const StandIn espeak("espeak-ng");
    StandInCamera camera({.pictureSize = {1600, 1200}});
    signIn();
    CameraSettingsRepository().save(camera.settings());
    SessionContext::instance().clear();
    const Student first = addStudent({.firstName = "Ada", .lastName = "Demir", .cardUid = "AAAA1111"});
    const Student second = addStudent({.firstName = "Bora", .lastName = "Tekin", .cardUid = "BBBB2222"});
    const Student third =
        addStudent({.firstName = "Cem", .lastName = "Uslu", .schoolNo = "731", .cardUid = "CCCC3333"});
    open();
    EXPECT_THAT(shownText(), Holds("Kamera: Hikvision ayarları hazır"));

    // The camera hangs: the first photo is still being taken when the second pupil comes.
    camera.setBehaviour(StandInCamera::Behaviour::Stall);
    readerTypes("AAAA1111");
    send(Qt::Key_Return);
    // Waits only for the read and not for the background work, so that the photo is still being
    // taken when the text is checked.
    ASSERT_TRUE(waitUntil([this] { return !screen->isBusy(); }));
    EXPECT_EQ(screen->lastCall().photoText, "Fotoğraf çekiliyor...");
    readerTypes("BBBB2222");
    send(Qt::Key_Return);
    settleRead();
    EXPECT_EQ(shownName(), "Bora Tekin");
    // Both photos have failed by now. The first one ended while the second pupil was on the card,
    // and its result went into its own row instead of replacing the name shown.
    EXPECT_EQ(screen->lastCall().photoText, "Kamera hatası; çağrı etkilenmedi");
    EXPECT_EQ(database().text("SELECT photo_status FROM calls WHERE student_id = ?", {first.id}),
              "BASARISIZ");
    EXPECT_EQ(database().text("SELECT photo_status FROM calls WHERE student_id = ?", {second.id}),
              "BASARISIZ");
    RuntimeLogService::flush();
    EXPECT_THAT(errorLog(), AllOf(Holds("KAMERA_CAGRI_FOTOGRAFI"),
                                  Holds(QString("OgrenciId=%1").arg(first.id)), Not(Holds("AAAA1111"))));

    camera.setBehaviour(StandInCamera::Behaviour::Picture);
    readCard("CCCC3333");
    EXPECT_EQ(screen->lastCall().photoText, "Fotoğraf hazır");
    EXPECT_FALSE(screen->lastCall().photo.isNull());
    const QString photo =
        database().text("SELECT photo_path FROM calls WHERE student_id = ?", {third.id}).value();
    // The path contains the pupil's school number, which ties the stored picture to the right
    // pupil.
    EXPECT_THAT(photo, Holds("731"));
    EXPECT_EQ(screen->lastCall().photoPath, photo);
    screenshot("call_screen_desk_photo");

    // One announcement for each call, in the order of the calls, whatever happened to the photos.
    ASSERT_EQ(espeak.calls().size(), 3);
    EXPECT_THAT(espeak.calls().at(0).input, Holds(AnnouncementPhraseBuilder::forStudent(first)));
    EXPECT_THAT(espeak.calls().at(2).input, Holds(AnnouncementPhraseBuilder::forStudent(third)));
}

TEST_F(CallTerminal, ARushOfCallsWhoseAnnouncementsAreStillToBeSpokenHoldsUpNoRead) {
    // Each sentence takes a while to speak, and more pupils are called meanwhile than there are workers.
    const StandIn espeak("espeak-ng", "sleep 2");
    QStringList cards;
    for (int index = 0; index < 40; ++index) {
        // Padded with zeros to eight characters in all: index 7 becomes AB000007.
        cards.append(QString("AB%1").arg(index, 6, 10, QChar('0')));
        addStudent(
            {.firstName = "Deniz", .lastName = QString("Kaya %1").arg(index), .cardUid = cards.back()});
    }
    open();
    for (const QString& card : cards) {
        QElapsedTimer timer;
        timer.start();
        readerTypes(card);
        send(Qt::Key_Return);
        // Does not settle, because that would also wait for the background work and the time
        // measured would no longer be that of the read.
        ASSERT_TRUE(waitUntil([this] { return !screen->isBusy(); }));
        EXPECT_LT(timer.elapsed(), 1000) << card;
    }
    EXPECT_EQ(shownName(), "Deniz Kaya 39");
    EXPECT_EQ(count("calls"), 40);
}

/// A camera that cannot keep up with the desk: one that takes every connection and never answers, and one
/// that is only overloaded, starting each answer after 3.5 s and sending it a byte a second.
class CallTerminalBehindABadCamera : public CallTerminal,
                                     public testing::WithParamInterface<StandInCamera::Behaviour> {
protected:
    /// Waits until the photos still being taken or waiting are done, which the per-attempt limit bounds: the
    /// ones running try once now, and those waiting follow them.
    void photosEndInTime() {
        QElapsedTimer clock;
        clock.start();
        settle();
        // One round for the photos being taken now, and one for each full group of those waiting.
        // Each round lasts at most the camera limit, and the 2 s on top are slack.
        const auto rounds = 1 + CallPhotoQueue::waitingLimit / CallPhotoQueue::capturesAtOnce;
        EXPECT_LT(clock.elapsed(), (rounds * periods().cameraLimit + 2s).count());
    }

    /// Never more connections than photos taken at once, however many calls come.
    void connectionsAreBounded() const {
        // The scripted camera keeps the highest number of connections it ever had open together,
        // so this also catches a short peak during the rush.
        EXPECT_LE(camera.mostConnectionsAtOnce(), CallPhotoQueue::capturesAtOnce);
    }

    StandInCamera camera{{.pictureSize = {800, 600}}};
};

// Every TEST_P of this fixture runs twice, once for each behaviour, and these names appear in the
// test's full name. They must be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Camera, CallTerminalBehindABadCamera,
                         testing::Values(StandInCamera::Behaviour::Stall,
                                         StandInCamera::Behaviour::Overloaded),
                         [](const auto& behaviour) {
                             return behaviour.param == StandInCamera::Behaviour::Stall ? "Silent"
                                                                                       : "Overloaded";
                         });

TEST_P(CallTerminalBehindABadCamera, CallsARushOfCardsAtOnceAndPhotographsThemWhenTheCameraAnswersAgain) {
    const StandIn espeak("espeak-ng");
    camera.setBehaviour(GetParam());
    useCamera(camera);
    const std::vector<Guardian> whileSilent = addGuardians(45, 4000000000);
    open();
    // 45 reads at 0.3 s make 13.5 s of steady calls, during which the screen may not slow down
    // although hardly a photo gets done.
    readRush(whileSilent);
    photosEndInTime();
    connectionsAreBounded();
    const QString timedOut = "BASARISIZ Kamera: Kamera 4 saniye içinde yanıt vermedi.";
    const QString skipped =
        "BASARISIZ Kamera: Fotoğraf atlandı; kamera önceki çağrıların fotoğraflarına yetişemedi.";
    std::map<QString, int> outcomes = photoOutcomes(whileSilent);
    EXPECT_GT(outcomes[skipped], 0);
    EXPECT_GT(outcomes[timedOut], 0);
    EXPECT_EQ(errorLog().count("Fotoğraf atlandı"), 1) << "the log hears of a rush of skips once";
    // Every photo ended in one of the two ways: none is still waiting, none succeeded and none
    // failed with another message.
    EXPECT_EQ(outcomes[timedOut] + outcomes[skipped], 45) << testing::PrintToString(outcomes);
    // The first photos try every channel; the ones after the first time-out try once.
    EXPECT_EQ(camera.attempts().size(),
              3 * CallPhotoQueue::capturesAtOnce + outcomes[timedOut] - CallPhotoQueue::capturesAtOnce);
    EXPECT_THAT(screen->lastCall().photoText,
                testing::AnyOf("Kamera hatası; çağrı etkilenmedi", "Kamera yetişemedi; fotoğraf atlandı"));

    // The camera answers again: the first photo after the silence tries it once and finds it well.
    camera.setBehaviour(StandInCamera::Behaviour::Picture);
    // New pupils with new cards, since those of the first rush still have open calls and would
    // only give duplicates.
    const std::vector<Guardian> whileAnswering = addGuardians(45, 5000000000);
    readRush(whileAnswering);
    settle();
    outcomes = photoOutcomes(whileAnswering);
    // With the camera answering, the same pace must lose no photo, so the skips before came from
    // the camera and not from the rate of calls.
    EXPECT_EQ(outcomes["BASARILI "], 45) << testing::PrintToString(outcomes);
    EXPECT_EQ(screen->lastCall().photoText, "Fotoğraf hazır");
    EXPECT_EQ(count("calls"), 90);
}

TEST_P(CallTerminalBehindABadCamera, ThePinTerminalCallsARushOfCardsAndAPinAtOnceWhilePhotosWait) {
    const StandIn espeak("espeak-ng");
    camera.setBehaviour(GetParam());
    useCamera(camera);
    const std::vector<Guardian> guardians = addGuardians(45, 4000000000);
    const Student ece = addStudent({.firstName = "Ece", .lastName = "Tan", .pin = "4827"});
    open(true);
    // Ece's guardian types her PIN between two cards, while the photos of the cards before wait for the
    // camera.
    std::vector<Guardian> reads = guardians;
    // Read number 36 of 46: 35 cards come before it and fill the photo queue, and ten follow. The
    // PIN is typed as fast as a card and ended with Enter, and the terminal must still take four
    // digits as a PIN.
    reads.insert(reads.begin() + 35, {"4827", ece});
    readRush(reads);
    EXPECT_EQ(count("calls WHERE student_id = " + std::to_string(ece.id) + " AND card_uid = 'PIN'"), 1);
    // The desk closes while photos still wait: they are skipped, and none is left waiting until the next
    // start.
    ASSERT_GT(count("calls WHERE photo_status = 'BEKLIYOR'"), 0);
    screens()->replaceAll([] { return new ui::Page("Yönetim"); });
    photosEndInTime();
    connectionsAreBounded();
    // 45 cards and one PIN make 46 calls. Those still waiting at the closing are marked as failed
    // like the ones that timed out.
    EXPECT_EQ(count("calls WHERE photo_status = 'BASARISIZ'"), 46);
}

} // namespace
} // namespace merovia::test
