/*
 * Announces a call with a very long name and note at three window sizes and checks that its card
 * is wholly in view and the window free of layout faults. The calls of earlier sizes stay open, so
 * the list grows from six to eight cards while the sizes change.
 */
#include "client_test.h"
#include "support/layout_faults.h"

namespace merovia::test {
namespace {

/// The teacher module on the screens of a school's PCs, with calls waiting and one just announced.
class TeacherModuleLayout : public ClientTest {};

TEST_F(TeacherModuleLayout, TheCallJustAnnouncedIsInSightAtEverySize) {
    periods().callPoll = 30ms;
    // These calls are ten minutes old, so the announced one has to be found among older cards that
    // also want room.
    for (const QString name : {"Ali", "Zeynep", "Mert", "Defne", "Can"}) {
        const Student waiting = addStudent({.firstName = name, .lastName = "Kaya", .classId = thirdA});
        addCall(waiting.id, {.createdAt = Clock::now() - 10min});
    }
    ClientStore::rememberTeacher({"1000", "2468"});
    show<RemoteMobileScreen>(ClientMode::TeacherModule);
    ASSERT_TRUE(waitUntil([this] { return rows().filter("Onay bekliyor").size() == 5; }));

    int round = 0;
    for (const QSize size : {QSize(1024, 768), QSize(1280, 720), QSize(1920, 1080)}) {
        const QString where = QString("%1x%2").arg(size.width()).arg(size.height());
        window()->setFixedSize(size);
        // The name, the coloured status and the long note stretch the card. The round number makes
        // each name different, so the notice awaited below cannot be the one left from the size
        // before.
        const Student called = addStudent({.firstName = QString("Muhammed Emir Abdurrahman %1").arg(++round),
                                           .lastName = "Karaosmanoğlu",
                                           .classId = thirdA,
                                           .specialStatusColor = "ORANGE",
                                           .specialStatusNote = "Yalnızca annesine ya da babaannesine teslim "
                                                                "edilir; fıstık alerjisi vardır"});
        addCall(called.id);
        const QString announced = called.fullName() + " • 3 / A çağrıldı.";
        ASSERT_TRUE(waitUntil([&] { return notice() == announced; })) << where.toStdString();
        screenshot("teacher_module_calls_" + where);

        const auto lists = all<ui::CardList>();
        ASSERT_FALSE(lists.empty());
        const ui::CardList* calls = lists.front();
        int position = -1;
        // Finds the card by its title, since its place in the list is not fixed here; -1 means
        // that it is not listed.
        for (int shown = 0; shown < calls->shownCount(); ++shown) {
            if (calls->shownRow(shown).title == called.fullName())
                position = shown;
        }
        ASSERT_GE(position, 0) << where.toStdString();
        const QRect card = calls->visualRect(calls->model()->index(position, 0));
        EXPECT_TRUE(calls->viewport()->rect().contains(card)) << where.toStdString();
        // The viewport itself must not be cut off by a parent, otherwise a card inside it could
        // still be out of sight.
        EXPECT_EQ(visibleRect(calls->viewport()), windowRect(calls->viewport())) << where.toStdString();
        EXPECT_THAT(layoutFaults(window()), testing::IsEmpty()) << where.toStdString();
    }
}

} // namespace
} // namespace merovia::test
