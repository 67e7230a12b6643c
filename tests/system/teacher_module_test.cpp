#include "features/calls/data/call_repository.h"
#include "features/remote/data/client_store.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/test.h"
#include "ui/theme.h"

namespace merovia::test {
namespace {

/// The call computer runs at its desk on another PC; the teacher module on this one knows only its own code
/// and PIN.
class TeacherModuleOnAnotherPc : public SchoolTest {
protected:
    TeacherModuleOnAnotherPc() {
        ClientStore::rememberTeacher({"1000", "2468"});
        // A client alerts only in the hours of its settings, and this test runs at any hour: the widest
        // window that the store keeps ends at 23.59, and in that last minute the test waits for the day to
        // turn.
        const int lastMinute = CallNotificationSettings::minutesPerDay - 1;
        ClientStore::saveNotificationSettings({.startMinutes = 0, .endMinutes = lastMinute});
        EXPECT_TRUE(waitUntil([] { return QTime::currentTime() < QTime(23, 59); }, 70s));
        teacherPc.startTray();
    }

    std::unique_ptr<Child> startDesk() const {
        auto program = desk.launch({"--cagri-ekrani"});
        desk.waitForWindow(titles::callScreen);
        return program;
    }

    /// The call of a card read at the desk, stored in the desk's database as the desk stores it.
    static void callAtTheDesk(const Student& pupil) {
        CallRepository().openCall({.studentId = pupil.id, .cardUid = "04A1B2C3", .sourceDevice = "KART"});
    }

    /// Closing only hides it to the tray.
    void hideTeacherModule() const {
        const auto isHidden = [this] { return teacherPc.findWindow(titles::teacherModule).isEmpty(); };
        for (int attempt = 0; attempt < 3 && !isHidden(); ++attempt) {
            teacherPc.waitForWindow(titles::teacherModule);
            teacherPc.xdotool({"key", "alt+F4"});
            if (waitUntil(isHidden, 5s))
                break;
        }
        ASSERT_TRUE(isHidden());
    }

    [[nodiscard]] bool teacherModuleComesForward() const {
        return waitUntil([this] { return !teacherPc.findWindow(titles::teacherModule).isEmpty(); }, 60s);
    }

    const Id thirdA = addClass({.teacherId = addTeacher()});
    const Student elif = addStudent({.firstName = "Elif", .classId = thirdA, .cardUid = "04A1B2C3"});
    const Student ismail =
        addStudent({.firstName = "İsmail", .lastName = "Işık", .classId = thirdA, .cardUid = "04A1B2C4"});
    SecondPc callComputer;
    Desktop desk{&callComputer};
    Desktop teacherPc;
};

TEST_F(TeacherModuleOnAnotherPc, AlertsFromTheTrayAndComesBackAfterTheServerRestarts) {
    auto deskProgram = startDesk();
    const auto teacher = teacherPc.launch({"--teacher"});
    teacherPc.waitForWindow(titles::teacherModule);
    ASSERT_TRUE(waitUntil([] { return ClientStore::server() == "192.168.77.20:8787"; }, 60s))
        << "the call computer was not found";
    // The green "Bağlı": signed in, so that the calls from now on are the ones to alert for.
    ASSERT_TRUE(waitUntil([this] { return teacherPc.shows(ui::theme::success); }, 60s)) << "not signed in";
    teacherPc.screenshot("teacher-signed-in");
    hideTeacherModule();

    callAtTheDesk(elif);
    EXPECT_TRUE(teacherModuleComesForward()) << "no alert for the call at the desk";
    teacherPc.screenshot("teacher-alert");

    deskProgram->terminate();
    ASSERT_EQ(deskProgram->waitForExit(), 0);
    deskProgram = startDesk();
    hideTeacherModule();
    callAtTheDesk(ismail);
    EXPECT_TRUE(teacherModuleComesForward()) << "no alert after the server restarted";
    teacherPc.screenshot("teacher-alert-after-restart");

    EXPECT_TRUE(teacher->isRunning());
    deskProgram->terminate();
    EXPECT_EQ(deskProgram->waitForExit(), 0);
}

} // namespace
} // namespace merovia::test
