/*
 * Tests the shared interface parts through a sample list screen and its form dialog. The fixture
 * shows a new VisitorScreen for each of its tests; the screen passes its names through a LoadView
 * into a CardList, and the dialog returns a new name through a callback that adds it and reloads.
 * The tests act by label, mouse or key and then read the shown text, notices or error log. Where
 * timing matters, a semaphore holds the work back until the test has set up the situation, and
 * settle() then lets the result arrive.
 */
#include "core/security/authorization_guard.h"
#include "support/screen_test.h"
#include "ui/focus.h"
#include "ui/window_controls.h"

#include <QCalendarWidget>
#include <QSemaphore>
#include <QTableView>
#include <QToolButton>

namespace merovia::test {
namespace {

using namespace ui;
using testing::ElementsAre;
using testing::Not;

/// A form in a dialog, written as every such dialog is.
class VisitorDialog : public Dialog {
public:
    VisitorDialog(QWidget* owner, std::function<void(QString)> onSaved)
        : Dialog(owner, "Ziyaretçi Ekle", 560) {
        name_ = new TextField({.label = "Ad soyad", .icon = "person", .check = required("Ad zorunludur.")});
        setContent({
            new Banner("Ziyaretçiler yalnızca mesai saatlerinde kabul edilir."),
            evenRow({name_, phoneField({.label = "Telefon", .help = "Örnek: 0532 000 00 00"})}),
            evenRow(
                {new ChoiceField(
                     {.label = "Yakınlık", .choices = {{"ANNE", "Anne"}, {"BABA", "Baba"}}, .hint = "Seçin"}),
                 new DateField({.label = "Tarih", .date = QDate(2026, 3, 9)})}),
            evenRow(
                {moneyField({.label = "Bağış"}), pinField({.label = "PIN", .secrecy = Secrecy::Revealable})}),
            new TextArea({.label = "Not", .lines = 2}),
            new Toggle({.label = "Yetkili", .help = "Öğrenciyi teslim alabilir.", .value = true}),
        });
        addCancelButton();
        addDefaultButton("Kaydet", "save", [this, onSaved] {
            // With an invalid field the dialog stays open, showing the error, and onSaved is not
            // called.
            if (!validateFields(this))
                return;
            // The dialog closes before the owner reacts. The name field is still read afterwards,
            // so finish() must not destroy the fields immediately.
            finish();
            onSaved(name_->trimmed());
        });
    }

private:
    TextField* name_;
};

/// A searchable list, written as every such screen is.
class VisitorScreen : public Page {
public:
    VisitorScreen() : Page("Ziyaretçiler") {
        showLogo();
        addTitleAction(new WindowsWindowControls);
        setFloatingButton("Ziyaretçi Ekle", "person_add", [this] { add(); });
        setBody(column({
            grid({new StatTile({"groups", "Bugün", "128"}),
                  new StatTile({"verified", "Onaylı", "96", theme::success}),
                  new ActionTile({"history", "Geçmiş", "Önceki günlerin kayıtları"}, {})},
                 220, 3),
            row({grow(new SearchField("Ziyaretçi ara", "Ad veya soyad",
                                      [this](const QString& text) { list->setSearch(text); })),
                 new ChoiceBar({{"ALL", "Tümü"}, {"OPEN", "Bekleyen"}}, "ALL", [](const QString&) {})}),
            grow(loadView),
        }));
        load();
    }

    void load() {
        // The work gets its own copy of the names, so a later add() cannot change the list while
        // it is being loaded.
        loadView->load([names = names] { return names; },
                       [this](const std::vector<QString>& loaded) {
                           list->setRecords(loaded, [this](const QString& name) { return rowOf(name); });
                       });
    }

    std::vector<QString> names = {"İsmail Şahin", "Zeynep IŞIK", "<b>Çağla</b> Öztürk"};
    QStringList pressed;
    // Must stay above loadView, whose initialiser takes this pointer.
    CardList* list = new CardList("person_search", "Ziyaretçi bulunamadı.");
    LoadView* loadView = new LoadView(list, "Ziyaretçiler yüklenemedi:\n");

private:
    // The row's callbacks copy the name, since the loaded list that the reference points into does
    // not outlive the loading callback.
    CardRow rowOf(const QString& name) {
        return {
            .initials = name.left(1),
            .stripeWidth = 4,
            .title = name,
            .chips = {{"Onaylı", theme::success, "check"}},
            .lines = {"No: 1042 • 5 / B"},
            .trailing = "1.250,00 TL",
            .actions = {{"Çağır", "campaign", [=, this] { pressed << "call " + name; }}},
            .menuTooltip = "İşlemler",
            .menu = {{"Sil", "delete", [=, this] { pressed << "delete " + name; }, true}},
            .onActivate = [=, this] { pressed << "open " + name; },
            .searchText = name,
        };
    }

    void add() {
        (new VisitorDialog(this, [this](const QString& name) {
            // The name has to be added before load(), which copies the list as it is at that
            // moment.
            names.push_back(name);
            showSuccess(this, "Ziyaretçi kaydedildi.");
            load();
        }))->open();
    }
};

class Kit : public ScreenTest {
protected:
    VisitorScreen* screen = show<VisitorScreen>();
};

TEST_F(Kit, SearchTreatsTheFourTurkishIsAsOneLetterAndSurvivesAReload) {
    screenshot("kit-list");
    type("Ziyaretçi ara", "ismail");
    EXPECT_THAT(rows(), ElementsAre(Holds("İsmail")));
    // The surrounding spaces must be ignored, and the dotless small letters must find "IŞIK". The
    // reload that follows must keep this filter.
    type("Ziyaretçi ara", " ışık ");
    screen->load();
    settle();
    EXPECT_THAT(rows(), ElementsAre(Holds("IŞIK")));
    type("Ziyaretçi ara", "yok");
    EXPECT_THAT(shownText(), Holds("Ziyaretçi bulunamadı."));
    click("Aramayı temizle");
    EXPECT_EQ(rows().size(), 3);
    EXPECT_FALSE(hasButton("Aramayı temizle"));
}

TEST_F(Kit, RowsAnswerMouseAndKeyboard) {
    clickRow("Zeynep");
    clickRow("Zeynep", "Çağır");
    clickRow("İsmail", "Sil");
    screen->list->setFocus();
    // Down reaches the second row and Return opens it; Right moves to its call button and Space
    // presses that. These are the last two entries expected below.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Right, Qt::Key_Space})
        press(key);
    EXPECT_THAT(screen->pressed, ElementsAre("open Zeynep IŞIK", "call Zeynep IŞIK", "delete İsmail Şahin",
                                             "open Zeynep IŞIK", "call Zeynep IŞIK"));
}

TEST_F(Kit, AFormChecksFiltersAndSavesByEnter) {
    click("Ziyaretçi Ekle");
    // Enter triggers the default button while the name is still empty.
    press(Qt::Key_Return);
    EXPECT_EQ(field("Ad soyad")->error(), "Ad zorunludur.");
    // The digits are 5320000000 and a surplus 99; the field puts a 0 in front, drops the surplus
    // and groups the rest as "0532 000 00 00". In the PIN below, the letter is dropped and 12345
    // is cut to 1234.
    type("Telefon", "(532) 000-0000 99");
    type("PIN", "1a2345");
    choose("Yakınlık", "Baba");
    EXPECT_EQ(field("Telefon")->value(), "0532 000 00 00");
    EXPECT_EQ(field("PIN")->value(), "1234");
    EXPECT_EQ(field("Yakınlık")->value(), "BABA");
    screenshot("kit-form");

    // The date field is found by the date it displays. Right moves the calendar one day on, and
    // the value is given in ISO form.
    click("09.03.2026");
    screenshot("kit-calendar");
    EXPECT_THAT(shownText(), Holds("Mart"));
    press(Qt::Key_Right);
    click("Tamam");
    EXPECT_EQ(field("Tarih")->value(), "2026-03-10");

    // The newline saves by Enter, and the three names at the start become four.
    type("Ad soyad", "Gül Ağca\n");
    EXPECT_FALSE(hasDialog());
    EXPECT_EQ(notice(), "Ziyaretçi kaydedildi.");
    EXPECT_EQ(rows().size(), 4);
}

TEST(Locale, AWindowMadeBeforeTheThemeShowsTurkishMonthsAndDaysOnAnySystem) {
    // The runner makes its window first, under the system's locale; LANG=C gives this one.
    QLocale::setDefault(QLocale::c());
    // Has to exist before AppTheme::apply(), because a widget made earlier could otherwise keep
    // the old locale.
    QWidget window;
    AppTheme::apply();
    auto* owner = new QWidget(&window);
    window.show();
    pickDate(owner, QDate(2026, 3, 9), {}, [](QDate) {});

    auto* dialog = descendants<Dialog>(&window).at(0);
    auto* calendar = dialog->findChild<QCalendarWidget*>();
    // The calendar's inner widgets are found by the object names that Qt gives them. Row 0 of the
    // model holds the day names, so columns 0 and 6 show that the week runs from Monday to Sunday.
    const QAbstractItemModel* days = calendar->findChild<QTableView*>("qt_calendar_calendarview")->model();
    EXPECT_EQ(calendar->findChild<QToolButton*>("qt_calendar_monthbutton")->text(), "Mart");
    EXPECT_EQ(days->data(days->index(0, 0)).toString(), "Pzt");
    EXPECT_EQ(days->data(days->index(0, 6)).toString(), "Paz");
    EXPECT_EQ(calendar->locale().toString(1234.5), "1.234,5");
    dialog->finish();
}

TEST_F(Kit, ADialogKeepsTheKeyboardAndGoesWithItsScreen) {
    click("Ziyaretçi Ekle");
    for (int step = 0; step < 12; ++step) {
        press(Qt::Key_Tab);
        // Wherever Tab leads, the focus must remain inside the dialog and not reach the screen
        // behind it.
        EXPECT_TRUE(front()->isAncestorOf(window()->focusWidget()));
    }
    // Raised from the dialog, so both the dialog and its message have to disappear when another
    // screen is shown.
    showNotice(front(), "Gizli bilgi");
    show<Page>("Giriş");
    EXPECT_FALSE(hasDialog());
    EXPECT_EQ(notice(), "");
}

TEST_F(Kit, ANoticeStaysInFrontOfADialogOpenedAfterIt) {
    showFailure(screen, "Ziyaretçi kaydedilemedi.");
    click("Ziyaretçi Ekle");
    // Looks up the widget at the bottom centre, 40 pixels above the edge, where the notice lies;
    // it must not belong to the dialog.
    const QWidget* atTheNotice = window()->childAt(window()->width() / 2, window()->height() - 40);
    ASSERT_NE(atTheNotice, nullptr);
    EXPECT_FALSE(front()->isAncestorOf(atTheNotice));
    EXPECT_EQ(notice(), "Ziyaretçi kaydedilemedi.");
}

TEST_F(Kit, ATaskRunsOnceAndItsFailureIsNeverLost) {
    auto* save = static_cast<Button*>(button("Ziyaretçi Ekle"));
    QSemaphore gate;
    std::atomic<int> runs = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The first run keeps the button busy, so the second attempt must be turned away without
        // running.
        Task(screen).busy(save).run([&] {
            ++runs;
            gate.acquire();
            throw StateError("Disk dolu.");
        });
    }
    EXPECT_TRUE(save->isBusy());
    // Two permits for one expected run: a second run started by mistake would then fail the count
    // instead of blocking for ever.
    gate.release(2);
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(save->isBusy());
    EXPECT_EQ(notice(), "Disk dolu.");
    EXPECT_THAT(errorLog(), Holds("Kategori : ASYNC\nHata     : Disk dolu."));
}

TEST_F(Kit, WorkThatOutlivesItsSessionActsAsNobodyAndReportsToNobody) {
    signIn(AppRoles::accountant);
    QSemaphore gate;
    QString refusal;
    // The session is checked after the gate opens, when the user who started the work has been
    // replaced.
    const auto work = [&] {
        gate.acquire();
        refusal = messageOf([] { AuthorizationGuard().requireAuthenticated(); });
    };
    Task(screen).run(work, [] { ADD_FAILURE() << "the screen is gone"; });
    screens()->remove(screen);
    // Removal may leave the widget to a deferred deletion. Forcing that now makes sure the screen
    // is gone before the work ends, so its completion callback must not run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SessionContext::instance().clear();
    // Somebody is signed in again when the work resumes, yet it must still be refused: it may not
    // act under the new user's session.
    signIn(AppRoles::founder);
    gate.release();
    settle();
    EXPECT_EQ(refusal, "Bu işlem için aktif bir yönetim oturumu gereklidir.");
}

TEST_F(Kit, TheLatestLoadWins) {
    QSemaphore gate;
    // Waits at most 20 seconds, so a test that ends early does not leave this work blocked for
    // good.
    screen->loadView->load([&] { return gate.tryAcquire(1, 20'000); },
                           [](bool) { ADD_FAILURE() << "stale"; });
    screen->loadView->load([]() -> int { throw StateError("Veritabanı kilitli."); }, [](int) {});
    ASSERT_TRUE(
        waitUntil([this] { return shownText().contains("Ziyaretçiler yüklenemedi:\nVeritabanı kilitli."); }));
    // The older load finishes now, after the newer one has failed; its late result must be
    // dropped.
    gate.release();
    settle();
    EXPECT_THAT(shownText(), Not(Holds("İsmail")));
}

TEST_F(Kit, PagesStackAndABrokenScreenIsReplaced) {
    screen->open([] { return new Page("Ayrıntı"); });
    settle();
    EXPECT_THAT(shownText(), Not(Holds("İsmail")));
    click("Geri");
    EXPECT_THAT(shownText(), Holds("İsmail"));

    // The factory throws before there is a page to show, so a replacement screen appears and the
    // error is logged.
    screen->open([]() -> QWidget* { throw StateError("Bozuk ekran."); });
    EXPECT_THAT(shownText(), Holds("Bu ekran güvenli biçimde durduruldu."));
    EXPECT_THAT(errorLog(), Holds("Kategori : ARAYUZ"));
}

TEST_F(Kit, WindowControlsAskBeforeExitingAndReportAMissingRunner) {
    // No channel has been set yet, so the request has nobody to answer it.
    click("Tepsiye Al");
    EXPECT_EQ(notice(), "Windows pencere denetimi kullanılamadı.");

    QStringList calls;
    WindowsWindowControls::setChannel({[&calls](const QString& method) {
        calls << method;
        return ChannelReply{ChannelReply::Kind::Failure};
    }});
    click("Tamamen Kapat");
    screenshot("kit-question");
    // Declining sends nothing. Of the next two clicks, the first opens the question again and the
    // second confirms it, so exactly one call is recorded.
    click("Vazgeç");
    click("Tamamen Kapat");
    click("Tamamen Kapat");
    EXPECT_THAT(calls, ElementsAre("exitCompletely"));
    EXPECT_EQ(notice(), "Pencere işlemi yapılamadı.");
    // The channel refers to the local list of calls and must not outlive this test.
    WindowsWindowControls::setChannel({});
}

} // namespace
} // namespace merovia::test
