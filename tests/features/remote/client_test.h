/*
 * Gives the remote client tests a small school, a running server and a way to sign in. The members
 * are built in the order written, because the classes need the teacher's id and the pupils need
 * the ids of their classes.
 */
#pragma once

#include "features/remote/presentation/remote_mobile_screen.h"
#include "support/school_data.h"
#include "support/screen_test.h"
#include "support/server_test.h"

namespace merovia::test {

/// A client's screen against the real server of a small school.
class ClientTest : public ScreenTest {
protected:
    // Started in the body, once the school's records exist. Tests can stop and restart it.
    ClientTest() { server.emplace(); }

    void signInAsManager(const QString& role = AppRoles::director) {
        addUser(role);
        show<RemoteMobileScreen>(ClientMode::RemoteManagement);
        type("Kullanıcı adı", role.toLower());
        // The line break submits the form.
        type("Şifre", QString(accountPassword) + '\n');
    }

    [[nodiscard]] bool comesToShow(const QString& text) {
        return waitUntil([&] { return shownText().contains(text); }, 60s);
    }

    FakeClock clock;
    const Id teacher = addTeacher();
    const Id thirdA = addClass({.teacherId = teacher});
    const Id fifthB = addClass({.level = "5", .branch = "B"});
    const Student elif = addStudent({.classId = thirdA, .pin = "1111"});
    const Student ismail = addStudent(
        {.firstName = "İsmail", .lastName = "Işık", .classId = thirdA, .guardianName = "Gülşen Işık"});
    const Student cagla = addStudent(
        {.firstName = "Çağla", .lastName = "Öztürk", .classId = fifthB, .guardianName = "Murat Öztürk"});
    std::optional<RunningServer> server;
};

} // namespace merovia::test
