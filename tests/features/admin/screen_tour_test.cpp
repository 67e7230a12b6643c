/*
 * Fills a school with pupils, calls, fees, messages and an alert, then opens management sections,
 * dialogs and call terminals and checks that texts fit their widgets and buttons have a name. The
 * ScreenTour constructor writes the data before a test body runs, and the tests rely on it: card
 * numbers, PINs and the shared family code follow from a pupil's index in the table. A test brings
 * up a screen and calls look(), which takes a picture and runs both checks on the front widget.
 * The terminal tests also use keys(), which sends timestamped key events and waits until the
 * terminal is idle.
 */
#include "app/admin_sections.h"
#include "base/clock.h"
#include "core/recovery/database_maintenance_service.h"
#include "data/database/database_service.h"
#include "features/alerts/data/admin_alert_repository.h"
#include "features/calls/presentation/call_terminal_screen.h"
#include "features/cards/data/student_card_orders.h"
#include "features/finance/data/finance_repository.h"
#include "features/finance/domain/installment_plan.h"
#include "features/messages/data/teacher_message_repository.h"
#include "support/center_test.h"
#include "support/school_data.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace merovia::test {
namespace {

using namespace std::chrono_literals;

struct Pupil {
    const char* firstName;
    const char* lastName;
    const char* guardian;
};

// The order matters. The tests expect the first pupil behind card 04A1B200, the second behind PIN
// 1037 and Taha Keskin at index 27 with a card order. The seeded calls reach up to index 28, so at
// least 29 entries are needed.
const Pupil pupils[] = {
    {"Elif Naz", "Öztürk", "Seda Öztürk"}, {"Ömer Faruk", "Şahin", "Hakan Şahin"},
    {"Zeynep", "Kaya", "Gülşen Kaya"},     {"Yusuf", "Demir", "Murat Demir"},
    {"Ecrin", "Çelik", "Aysel Çelik"},     {"Mustafa", "Yıldız", "Kemal Yıldız"},
    {"Defne", "Aydın", "Burcu Aydın"},     {"Ali Kerem", "Arslan", "Serkan Arslan"},
    {"Asel", "Doğan", "Nurcan Doğan"},     {"Eymen", "Koç", "Tuncay Koç"},
    {"Azra", "Kurt", "Hülya Kurt"},        {"Miraç", "Özdemir", "Erdal Özdemir"},
    {"Nehir", "Aslan", "Derya Aslan"},     {"Göktuğ", "Polat", "Volkan Polat"},
    {"İpek", "Erdoğan", "Şule Erdoğan"},   {"Çınar", "Güneş", "Oğuz Güneş"},
    {"Duru", "Bulut", "Pınar Bulut"},      {"Emir", "Işık", "Cengiz Işık"},
    {"Lina", "Karaca", "Sibel Karaca"},    {"Kuzey", "Tekin", "Barış Tekin"},
    {"Ada", "Yavuz", "Esra Yavuz"},        {"Alparslan", "Acar", "Levent Acar"},
    {"Hira", "Aksoy", "Fatma Aksoy"},      {"Aras", "Kılıç", "Onur Kılıç"},
    {"Masal", "Uçar", "Gizem Uçar"},       {"Poyraz", "Sarı", "İsmail Sarı"},
    {"Eflin", "Coşkun", "Özlem Coşkun"},   {"Taha", "Keskin", "Yasin Keskin"},
    {"Belinay", "Ünal", "Tuğba Ünal"},     {"Kerem Can", "Başaran", "Ufuk Başaran"},
};

// The constructor reads this array with index % 6 and hairs with index % 3, so both lengths are
// fixed there too. The colour pairs repeat after six pupils: 0 and 6 look alike.
const QColor shirts[] = {QColor(0xC6, 0x28, 0x28), QColor(0x15, 0x65, 0xC0), QColor(0x2E, 0x7D, 0x32),
                         QColor(0x6A, 0x1B, 0x9A), QColor(0xEF, 0x6C, 0x00), QColor(0x00, 0x83, 0x8F)};
const QColor hairs[] = {QColor(0x4A, 0x2E, 0x1E), QColor(0x1B, 0x12, 0x0C), QColor(0x8D, 0x5A, 0x2B)};

/// Texts that their widget cannot show whole, each with the widget's size and the size it needs.
QStringList cutTexts(QWidget* root) {
    // An empty list means that nothing was cut. Labels and buttons are measured; other widgets are
    // passed over, even if they paint text themselves.
    QStringList cut;
    const QRect window = root->rect();
    for (QWidget* widget : ui::descendants<QWidget>(root)) {
        // A widget scrolled out of its viewport still counts as visible, but its visible region is
        // empty.
        if (!widget->isVisible() || widget->visibleRegion().isEmpty())
            continue;
        QString text;
        QSize needed;
        // An empty label, for instance one that holds a picture, fails this test and the button
        // test and ends in the final continue.
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            text = label->text();
            // A wrapping label is measured at the width it has, so just its height can fail: 200
            // wide and 40 high with a heightForWidth(200) of 60 counts as cut. A label without
            // wrapping must reach its minimum size hint in both directions.
            needed = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                       : label->minimumSizeHint();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                   button && !button->text().isEmpty()) {
            // An icon button's text is its name for screen readers, never shown.
            if (auto* tool = qobject_cast<QToolButton*>(button);
                tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            text = button->text();
            needed = button->minimumSizeHint();
        } else {
            continue;
        }
        const bool tooSmall = widget->width() < needed.width() || widget->height() < needed.height();
        // A widget that is scrolled away is not cut; one that lies beyond the window's edge is.
        const bool scrolled = ui::enclosing<QAbstractScrollArea>(widget) != nullptr;
        // Mapped into root's coordinates, because a widget's own position is relative to its
        // parent. Touching the edge is still inside; in a window 1280 wide, a widget 100 wide at x
        // = 1200 is outside.
        const QRect place(widget->mapTo(root, QPoint(0, 0)), widget->size());
        const bool outside = !scrolled && !window.contains(place);
        if (tooSmall || outside) {
            // An entry reads like "Kaydet" 60×24, needs 72×24. The last marker stays blank unless
            // the widget lies outside the window.
            cut << QString("\"%1\" %2×%3, needs %4×%5%6")
                       .arg(text.left(40))
                       .arg(widget->width())
                       .arg(widget->height())
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(outside ? ", beyond the window" : "");
        }
    }
    return cut;
}

/// Buttons that a screen reader could not name: an icon with neither text nor accessible name.
QStringList namelessButtons(QWidget* root) {
    QStringList nameless;
    for (QAbstractButton* button : ui::descendants<QAbstractButton>(root)) {
        auto* tool = qobject_cast<QToolButton*>(button);
        // An action opts its button out with the "decorative" property. Buttons that are no
        // QToolButton, or have no default action, cannot opt out.
        if (tool && tool->defaultAction() && tool->defaultAction()->property("decorative").toBool())
            continue;
        // A tooltip is accepted as a name too. The message gives class and position, since such a
        // button has no text to find it by.
        if (button->isVisible() && button->text().isEmpty() && button->accessibleName().isEmpty() &&
            button->toolTip().isEmpty())
            nameless << QString("%1 at %2,%3")
                            .arg(button->metaObject()->className())
                            .arg(button->mapTo(root, QPoint(0, 0)).x())
                            .arg(button->mapTo(root, QPoint(0, 0)).y());
    }
    return nameless;
}

/// A school on an ordinary afternoon: five classes, thirty pupils with photos, their teachers, calls in each
/// state, card orders, fees and payments, messages, alerts and a backup. Each screen is looked at whole, at
/// the size MEROVIA_SCREEN_SIZE gives, and kept as a picture when MEROVIA_SCREENSHOTS names a folder.
class ScreenTour : public CenterTest {
protected:
    static constexpr const char* year = "2025-2026";

    ScreenTour() {
        signIn(AppRoles::director);
        const std::pair<const char*, const char*> teachers[] = {{"Selin", "Aydın"},
                                                                {"Mehmet", "Karataş"},
                                                                {"Hatice", "Güler"},
                                                                {"Burak", "Özkan"},
                                                                {"Derya", "Şen"}};
        const std::pair<const char*, const char*> classes[] = {
            {"1", "A"}, {"2", "B"}, {"3", "A"}, {"4", "C"}, {"5", "B"}};
        std::vector<Id> classIds;
        std::set<Id> teacherIds;
        // A class stores its teacher's id, so the teacher is added first. Both arrays are read
        // with the same index, which gives class 3-A the third teacher, and the collected ids
        // become the recipients of the message below.
        for (int index = 0; index < 5; ++index) {
            const Id teacher =
                addTeacher({.firstName = teachers[index].first, .lastName = teachers[index].second});
            teacherIds.insert(teacher);
            classIds.push_back(addClass(
                {.level = classes[index].first, .branch = classes[index].second, .teacherId = teacher}));
        }
        finance.saveModuleSettings({true,
                                    year,
                                    {"Çınar Eğitim A.Ş.", "TR330006100519786457841326"},
                                    FinanceSchoolType::fromSetting("privateSchool")});
        int index = 0;
        for (const Pupil& pupil : pupils) {
            const QString photo =
                drawPortrait(path(QString("pupil-%1.jpg").arg(index)), shirts[index % 6], hairs[index % 3]);
            // The index decides the details. The PIN is 1000 + index * 37, so index 1 gets 1037
            // and index 29 gets 2073, with no duplicates. Index 5 gets card 04A1B205, while 3, 7,
            // 11 and so on have none. The first two pupils share a family code, which the PIN
            // terminal test depends on.
            const Student student = addStudent({
                .firstName = pupil.firstName,
                .lastName = pupil.lastName,
                .classId = classIds[index % 5],
                .pin = QString("%1").arg(1000 + index * 37),
                .cardUid = index % 4 == 3 ? OptionalText()
                                          : OptionalText(QString("04A1B2%1").arg(index, 2, 10, QChar('0'))),
                .familyCode = index < 2 ? OptionalText("OZT-01") : OptionalText(),
                .specialStatusColor = index == 0   ? "RED"
                                      : index == 5 ? "ORANGE"
                                                   : StudentSpecialColors::none,
                .specialStatusNote = index == 0   ? OptionalText("Fıstık alerjisi var")
                                     : index == 5 ? OptionalText("Yalnızca annesine teslim edilir")
                                                  : OptionalText(),
                .photoPath = photo,
                .guardianName = pupil.guardian,
                .guardianPhone = QString("+90532%1").arg(1234500 + index),
            });
            ids.push_back(student.id);
            // Orders go to indexes 0, 3, 6 up to 27, whether or not the pupil has a card. Pupils
            // 3, 15 and 27 have an order but no card number.
            if (index % 3 == 0)
                StudentCardOrders::orderFirstCard(DatabaseService::instance().database(),
                                                  {.studentId = student.id,
                                                   .time = Clock::now(),
                                                   .studentName = student.fullName(),
                                                   .schoolNo = student.schoolNo,
                                                   .classAndBranch = student.classAndBranch()});
            // In cents: 185,000.00 for the year, split into ten instalments of 18,500.00, which is
            // also the unit of the payments below.
            const Cents fee = 18500000;
            finance.saveAccount({student.id,
                                 year,
                                 {fee},
                                 encodeInstallmentPlan(createInstallmentPlan(10, QDate(2025, 9, 15), fee))});
            // Pupils with an even index have paid one to five instalments: index 0 pays one, index
            // 2 three, index 4 five. The others have paid nothing, so the finance data holds
            // untouched accounts as well.
            if (index % 2 == 0)
                finance.addPayment({student.id,
                                    year,
                                    1850000 * (1 + index % 5),
                                    index % 4 == 0 ? "NAKIT" : "KREDI_KARTI",
                                    {},
                                    pupil.guardian,
                                    {}});
            ++index;
        }
        const char* statuses[] = {"EKRANDA_GOSTERILDI", "HAZIRLANIYOR", "TESLIM_EDILDI", "IPTAL_EDILDI",
                                  "ZAMAN_ASIMI"};
        // Ten calls for pupils 10, 12 up to 28, two in each status, created from ten minutes ago
        // to one minute ago. The first two pupils get no call here, because the terminal tests
        // call them.
        for (int call = 0; call < 10; ++call)
            addCall(ids[10 + call * 2], {.status = statuses[call % 5],
                                         .createdAt = Clock::now() - std::chrono::minutes(10 - call)});
        messages.send({"Veli toplantısı",
                       "Cuma günü saat 15.00'te 3-A sınıfında veli toplantısı yapılacaktır.",
                       MessagePriorities::normal, teacherIds},
                      std::nullopt);
        AdminAlertRepository::raise(
            {"CAGRI_YANITSIZ", "Yanıtsız çağrı", "Elif Naz Öztürk için çağrı 5 dakikadır yanıtsız."},
            Clock::now());
        // Taken last, so that the backup contains the records written above.
        DatabaseMaintenanceService::createVerifiedBackup(DatabaseMaintenanceService::Occasion::Manual);
    }

    /// Looks at what the window shows now.
    void look(const QString& name) {
        // A section or button title may hold a slash, as in "Kayıp / Hasarlı / Ek Kart", which
        // would be read as a folder in the file name.
        screenshot(sizeName() + "-" + QString(name).replace('/', '-'));
        // Expectations instead of assertions: one failing screen is reported by name and the tour
        // goes on to the next.
        EXPECT_THAT(cutTexts(front()), testing::IsEmpty()) << name.toStdString();
        EXPECT_THAT(namelessButtons(front()), testing::IsEmpty()) << name.toStdString();
    }

    static QString sizeName() { return qEnvironmentVariable("MEROVIA_SCREEN_SIZE", "1280x720"); }

    /// Types as a card reader does, or with a person's pauses.
    void keys(const QString& text, std::chrono::milliseconds gap = 8ms) {
        // The gaps exist just in the event timestamps; nothing sleeps between keys. From the start
        // value, "1037" with 600 ms is stamped 100600, 101200, 101800 and 102400.
        for (const QChar character : text) {
            keyTime += gap;
            // Looked up again for each character, since a key may move the focus. Without a
            // focused widget the window itself gets the key.
            QWidget* target = window()->focusWidget() ? window()->focusWidget() : window();
            // Qt's codes for Latin letters and digits equal their upper-case characters, so 'a'
            // becomes Qt::Key_A. A line feed stands for Return and carries no text.
            const auto key =
                character == '\n' ? Qt::Key_Return : static_cast<Qt::Key>(character.toUpper().unicode());
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier,
                            character == '\n' ? QString() : QString(character));
            event.setTimestamp(static_cast<quint64>(keyTime.count()));
            QApplication::sendEvent(target, &event);
        }
        // Without a terminal this holds at once. An empty text sends no key and leaves just this
        // wait.
        EXPECT_TRUE(waitUntil([this] { return terminal == nullptr || !terminal->isBusy(); }));
        settle();
    }

    // Student ids in the order of the pupils table, so ids[10] belongs to the eleventh pupil.
    std::vector<Id> ids;
    const FinanceRepository finance;
    const TeacherMessageRepository messages;
    // Set by the terminal tests before they call keys(), which waits on it; null in the other
    // tests.
    TavrinEkrani* terminal = nullptr;
    // Carries on from one keys() call to the next, so a later key never has an earlier timestamp.
    std::chrono::milliseconds keyTime{100000};
};

TEST_F(ScreenTour, EverySectionOfTheCentreShowsItsTextsWhole) {
    showCenter();
    look("dashboard");
    // The titles come from adminSections(), so a section added there is visited without a change
    // here.
    for (const AdminCard& card : adminSections()) {
        if (card.title == "Çevrimdışı Veri Eşleştirme")
            continue;
        openSection(card.title);
        look(card.title);
    }
}

TEST_F(ScreenTour, EachDialogShowsItsTextsWholeAndEscapeClosesIt) {
    struct Dialog {
        const char* section;
        const char* opener;
        // Used when opener is null: the dialog is then opened by clicking the row with this text.
        // A Dialog needs one of the two.
        const char* row = nullptr;
    };
    const Dialog dialogs[] = {
        {"Öğrenciler", "Öğrenci Ekle"},
        {"Öğrenciler", nullptr, "Elif Naz Öztürk"},
        {"Sınıflar", "Sınıf Ekle"},
        {"Öğretmenler", "Öğretmen Ekle"},
        {"Görevliler", "Görevli Ekle"},
        {"Kullanıcı ve Yetkiler", "Kullanıcı Ekle"},
        {"Öğretmen Mesajları", "Mesaj gönder"},
        {"Kart Satış Merkezi", "Kayıp / Hasarlı / Ek Kart"},
        {"Kart Satış Merkezi", nullptr, "Taha Keskin"},
        {"Ana Sayfa", "Şifre Değiştir"},
    };
    showCenter();
    for (const Dialog& dialog : dialogs) {
        // "Ana Sayfa" is not opened as a section. Its button is clicked from wherever the previous
        // entry left the window, here the card sales section.
        if (QString(dialog.section) != "Ana Sayfa")
            openSection(dialog.section);
        // Remembered to show that Escape closes just the dialog: the same section widget must be
        // on top afterwards.
        const QWidget* before = sections()->top();
        if (dialog.opener)
            click(dialog.opener);
        else
            clickRow(dialog.row);
        const QString name = QString(dialog.section) + " - " + (dialog.opener ? dialog.opener : dialog.row);
        look(name);
        press(Qt::Key_Escape);
        settle();
        EXPECT_FALSE(hasDialog()) << name.toStdString();
        EXPECT_EQ(sections()->top(), before) << name.toStdString();
    }
}

TEST_F(ScreenTour, TheDeskShowsACalledPupilWhole) {
    terminal = show<TavrinEkrani>(false);
    look("call-screen-waiting");
    // The card of the first pupil, index 0. The line feed ends the number as a card reader's
    // Return does.
    keys("04A1B200\n");
    look("call-screen");
}

TEST_F(ScreenTour, ThePinTerminalShowsItsPadAndTheCalledFamilyWhole) {
    terminal = show<TavrinEkrani>(true);
    look("pin-terminal");
    // The constructor has already stored ten calls, so the test counts from here.
    const qint64 before = count("calls");
    keys("1037", 600ms);
    // PIN 1037 belongs to the second pupil, who shares family code OZT-01 with the first, so one
    // entry makes two calls. No Return was sent; the fourth digit has to be enough. An assertion,
    // because a picture without the calls would show nothing useful.
    ASSERT_TRUE(waitUntil([&] { return count("calls") == before + 2; }, 60s));
    // Sends no key; it waits until the terminal is idle, so that the picture shows the finished
    // call.
    keys("");
    look("pin-terminal-called");
}

} // namespace
} // namespace merovia::test
