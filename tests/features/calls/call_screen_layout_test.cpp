#include "features/calls/data/call_repository.h"
#include "features/calls/presentation/call_terminal_screen.h"
#include "features/calls/presentation/pin_entry.h"
#include "support/layout_faults.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/screen_test.h"

namespace merovia::test {
namespace {

using testing::IsEmpty;

const QString longNote = "Yalnızca annesine ya da babaannesine teslim edilir; fıstık ve süt ürünlerine karşı "
                         "ağır alerjisi vardır, adrenalin kalemi okul hemşiresindedir ve servis aracına "
                         "bindirilmeden önce sınıf öğretmenine mutlaka haber verilmelidir";

/// The longest name and note the student form takes in practice: 95 and 280 characters.
const QString longestFirstName = "Muhammed Emir Abdurrahman Yusuf Ziya Selahattin";
const QString longestLastName = "Karaosmanoğlu Hacıbektaşoğulları Yıldırımkayalı";
const QString longestNote = longNote + "; astım ilacı çantasının gözündedir, dersi hafif tutulur";

/// The call screen of both desk modes at the sizes a school's screens have, with a pupil who brings every
/// line the card can show: a long name, a class, a long special-status note and a photo.
class CallScreenLayout : public ScreenTest {
protected:
    void SetUp() override {
        const Id classId = addClass({.level = "11", .branch = "C"});
        pupil = addStudent({.firstName = "Muhammed Emir Abdurrahman",
                            .lastName = "Karaosmanoğlu",
                            .classId = classId,
                            .cardUid = "A1B2C3D4",
                            .specialStatusColor = "ORANGE",
                            .specialStatusNote = longNote,
                            .photoPath = drawPortrait(path("emir.jpg"), QColor(0x1E, 0x5A, 0xA8))});
        longestPupil = addStudent({.firstName = longestFirstName,
                                   .lastName = longestLastName,
                                   .classId = classId,
                                   .cardUid = "E5F6A7B8",
                                   .specialStatusColor = "RED",
                                   .specialStatusNote = longestNote});
    }

    void readCard(TavrinEkrani* screen, const Student& student, const QString& card) {
        // Each read must open a call again: the one of the read before is closed, and the same card is
        // taken again only after a while.
        clock.advance(std::chrono::seconds(5));
        if (const auto open = CallRepository().findActiveCall(student.id))
            CallRepository().updateCallStatus(*open, CallStatus::cancelled);
        QWidget* target = window()->focusWidget() ? window()->focusWidget() : window();
        for (const QString& key : card.split("", Qt::SkipEmptyParts)) {
            QKeyEvent press(QEvent::KeyPress, key.front().unicode(), Qt::NoModifier, key);
            QApplication::sendEvent(target, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(waitUntil([&] { return !screen->isBusy() && screen->lastCall().student; }));
        settle();
    }

    const QLabel* labelStartingWith(const QString& start) {
        for (const QLabel* label : all<QLabel>()) {
            if (label->text().startsWith(start))
                return label;
        }
        return nullptr;
    }

    /// Gives the window that size, and answers the mode and size, to say where a fault was seen.
    QString resize(bool pinTerminal, QSize size) {
        window()->setFixedSize(size);
        return QString("%1 %2x%3")
            .arg(pinTerminal ? "terminal" : "call")
            .arg(size.width())
            .arg(size.height());
    }

    /// The screen's part of that type. These classes have no meta-object of their own, so `findChild` would
    /// take any widget for them.
    template <typename Part>
    static Part* part(TavrinEkrani* screen) {
        for (QWidget* widget : screen->findChildren<QWidget*>()) {
            if (auto* found = dynamic_cast<Part*>(widget))
                return found;
        }
        return nullptr;
    }

    static QWidget* card(TavrinEkrani* screen) { return part<SonCagriKarti>(screen); }

    /// A text that had to be cut ends after a whole word with "…", and its tooltip holds all of it.
    static void expectCutAtAWord(const QLabel* label, const QString& whole, const QString& where) {
        EXPECT_EQ(label->toolTip(), ui::plainToolTip(whole)) << where.toStdString();
        EXPECT_TRUE(label->text().endsWith("…")) << where.toStdString();
        // A cut name may end on its first line, so its shown text may break where the whole one has a blank.
        const QString shown = label->text().chopped(1).simplified();
        EXPECT_TRUE(whole.startsWith(shown) && whole.at(shown.size()) == ' ')
            << where.toStdString() << ": " << label->text().toStdString();
    }

    FakeClock clock;
    Student pupil;
    Student longestPupil;
};

/// What keeps a key of the pad from taking a fingertip: one cut off, too small, or lying over another.
QStringList padFaults(const TavrinEkrani* screen) {
    constexpr int fingertip = 44;
    std::vector<const QAbstractButton*> keys;
    for (const QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
        const QString label = button->text();
        const bool isPadKey =
            (label.size() == 1 && label.front().isDigit()) || label == "SİL" || label == "⌫";
        if (isPadKey || label == "ÖĞRENCİYİ ÇAĞIR")
            keys.push_back(button);
    }
    QStringList faults;
    if (keys.size() != 13)
        faults << QString("%1 keys and buttons of the pad instead of 13").arg(keys.size());
    for (const QAbstractButton* key : keys) {
        const QRect area = windowRect(key);
        const QString name = QString("\"%1\" at %2,%3 %4x%5")
                                 .arg(key->text())
                                 .arg(area.x())
                                 .arg(area.y())
                                 .arg(area.width())
                                 .arg(area.height());
        if (!key->isVisible() || visibleRect(key) != area)
            faults << "not whole: " + name;
        if (area.width() < fingertip || area.height() < fingertip)
            faults << "smaller than a fingertip: " + name;
        for (const QAbstractButton* other : keys) {
            if (other < key && windowRect(other).intersects(area))
                faults << QString("\"%1\" lies over ").arg(other->text()) + name;
        }
    }
    return faults;
}

/// Windows scales a laptop's screen by 125 % to 150 %, as QT_SCALE_FACTOR does here; the sizes below are the
/// screens' own pixels.
qreal displayScale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                                        : 1;
}

TEST_F(CallScreenLayout, EveryLineOfTheCardStandsWholeAtEverySizeInBothModes) {
    // 910x512 is what a 1366x768 laptop at 150 % leaves, and 800x480 the smallest panel a desk has.
    const std::vector<QSize> unscaled = {QSize(800, 480),  QSize(910, 512),  QSize(900, 720),
                                         QSize(1024, 768), QSize(1280, 720), QSize(1366, 768),
                                         QSize(1920, 1080)};
    const std::vector<QSize> scaled = {QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)};
    const qreal scale = displayScale();
    for (const bool pinTerminal : {false, true}) {
        auto* screen = show<TavrinEkrani>(pinTerminal);
        ASSERT_EQ(window()->devicePixelRatio(), scale);
        for (const QSize pixels : scale == 1 ? unscaled : scaled) {
            const QSize size = (QSizeF(pixels) / scale).toSize();
            const QString where = QString("%1 %2x%3 at %4 %")
                                      .arg(pinTerminal ? "terminal" : "call")
                                      .arg(size.width())
                                      .arg(size.height())
                                      .arg(qRound(scale * 100));
            window()->setFixedSize(size);
            readCard(screen, pupil, "A1B2C3D4");
            screenshot(QString("call_screen_layout_%1").arg(where).remove(" %").replace(' ', '_'));

            // Every line stands whole at every size, the card's and the pad's, and no part of the card lies
            // under the pad.
            auto* pad = part<TouchPinPanel>(screen);
            ASSERT_NE(pad, nullptr);
            EXPECT_THAT(layoutFaults(window()), IsEmpty()) << where.toStdString();
            EXPECT_THAT(padFaults(screen), IsEmpty()) << where.toStdString();
            EXPECT_THAT(overlappingWidgets(card(screen)), IsEmpty()) << where.toStdString();
            EXPECT_FALSE(windowRect(card(screen)).intersects(windowRect(pad))) << where.toStdString();
            for (const QString line :
                 {"Muhammed Emir", "11 / C", "Hedef: ", "Kart ile çağrı", "Saat: ", "ŞİFRE GİRİŞİ"})
                EXPECT_NE(labelStartingWith(line), nullptr)
                    << where.toStdString() << ": " << line.toStdString();

            const auto* name = screen->findChild<QLabel*>("pupilName");
            ASSERT_NE(name, nullptr);
            if (name->text() != pupil.fullName())
                expectCutAtAWord(name, pupil.fullName(), where);
            const QLabel* note = labelStartingWith("Yalnızca annesine");
            ASSERT_NE(note, nullptr) << where.toStdString();
            // A large screen has room for all of it; a smaller one cuts it after a whole word, says so, and
            // keeps the whole text in the tooltip.
            if (size.height() >= 1080) {
                EXPECT_EQ(note->text(), longNote) << where.toStdString();
            } else {
                expectCutAtAWord(note, longNote, where);
            }

            const auto* photo = screen->findChild<QWidget*>("callPhoto");
            ASSERT_NE(photo, nullptr);
            EXPECT_LE(photo->width(), 260) << where.toStdString();
            EXPECT_LE(photo->height(), 260) << where.toStdString();
            EXPECT_GE(photo->height(), 120) << where.toStdString();
            EXPECT_EQ(visibleRect(photo), windowRect(photo)) << where.toStdString();

            // From the smallest screen a school has, each key of the pad takes a fingertip.
            if (size.width() >= 1024) {
                for (const QAbstractButton* key : screen->findChildren<QAbstractButton*>()) {
                    if (key->text().size() != 1 || !key->text().front().isDigit())
                        continue;
                    EXPECT_GE(key->height(), 48) << where.toStdString() << ": " << key->text().toStdString();
                }
            }
        }
    }
}

TEST_F(CallScreenLayout, TheWaitingCardStandsWholeAtEverySize) {
    for (const bool pinTerminal : {false, true}) {
        auto* screen = show<TavrinEkrani>(pinTerminal);
        for (const QSize size : {QSize(800, 480), QSize(910, 512), QSize(1024, 768), QSize(1920, 1080)}) {
            const QString where = resize(pinTerminal, size);
            settle();
            screenshot(QString("call_screen_waiting_%1").arg(where).replace(' ', '_'));
            EXPECT_THAT(layoutFaults(window()), IsEmpty()) << where.toStdString();
            EXPECT_THAT(overlappingWidgets(card(screen)), IsEmpty()) << where.toStdString();
            EXPECT_FALSE(windowRect(card(screen)).intersects(windowRect(part<TouchPinPanel>(screen))))
                << where.toStdString();
            EXPECT_NE(labelStartingWith("Kart veya PIN Bekleniyor"), nullptr) << where.toStdString();
            EXPECT_NE(labelStartingWith("Kart okutulduğunda"), nullptr) << where.toStdString();
        }
    }
}

TEST(CallScreenLayoutScaled, HoldsAtOneAndAHalfTimesTheScreensPixels) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "1.5");
    Child scaled({QCoreApplication::applicationFilePath(),
                  "--gtest_filter=CallScreenLayout.EveryLineOfTheCardStandsWholeAtEverySizeInBothModes"},
                 environment);
    const int exitCode = scaled.waitForExit();
    EXPECT_EQ(exitCode, 0) << scaled.readAllStandardOutput().toStdString();
}

TEST_F(CallScreenLayout, TheLongestNameAndNoteLieOverNothingAndAreCutAtAWord) {
    const QString name = longestFirstName + " " + longestLastName;
    ASSERT_EQ(name.size(), 95);
    ASSERT_EQ(longestNote.size(), 280);
    for (const bool pinTerminal : {false, true}) {
        auto* screen = show<TavrinEkrani>(pinTerminal);
        for (const QSize size : {QSize(800, 480), QSize(910, 512), QSize(1024, 768), QSize(1280, 720),
                                 QSize(1366, 768), QSize(1920, 1080)}) {
            const QString where = resize(pinTerminal, size);
            readCard(screen, longestPupil, "E5F6A7B8");
            screenshot(QString("call_screen_longest_%1").arg(where).replace(' ', '_'));

            EXPECT_THAT(layoutFaults(window()), IsEmpty()) << where.toStdString();
            EXPECT_THAT(overlappingWidgets(card(screen)), IsEmpty()) << where.toStdString();
            EXPECT_FALSE(windowRect(card(screen)).intersects(windowRect(part<TouchPinPanel>(screen))))
                << where.toStdString();
            for (const QString line : {"11 / C", "Hedef: ", "Kart ile çağrı", "Saat: "})
                EXPECT_NE(labelStartingWith(line), nullptr)
                    << where.toStdString() << ": " << line.toStdString();

            const auto* shownName = screen->findChild<QLabel*>("pupilName");
            ASSERT_NE(shownName, nullptr);
            if (shownName->text() != name)
                expectCutAtAWord(shownName, name, where);
            const QLabel* note = labelStartingWith("Yalnızca annesine");
            ASSERT_NE(note, nullptr) << where.toStdString();
            if (note->text() != longestNote)
                expectCutAtAWord(note, longestNote, where);
        }
    }
}

} // namespace
} // namespace merovia::test
