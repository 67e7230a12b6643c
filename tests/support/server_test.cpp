/*
 * Talks to the process's one RemoteAccessServer over real HTTP and restarts it on a backup. Every
 * request of a Caller ends in send, which puts the target under baseUrl and adds the token if
 * there is one. Signing in is a POST without a token, and its answer supplies the token of the
 * Caller returned. Server and database are singletons, so a restart has to close and reopen both
 * in order.
 */
#include "support/server_test.h"

#include "core/net/http_client.h"
#include "core/recovery/database_maintenance_service.h"
#include "core/recovery/database_recovery_service.h"
#include "data/database/database_service.h"
#include "features/server/services/remote_access_server.h"

namespace merovia::test {
namespace {

/// Reaches the password that every stored test account has.
struct Accounts : SchoolTest {
    using SchoolTest::accountPassword;
};

Caller signIn(const QString& route, const Json& credentials) {
    return {textOf(member(Caller().post(route, credentials).json(), "token"))};
}

} // namespace

QString ApiAnswer::outcome() const {
    return joinNonBlank({QString::number(status), textOf(member(json(), "error"))}, " ");
}

ApiAnswer Caller::post(const QString& target, const Json& body) const {
    return send("POST", target, toJsonBytes(body));
}

ApiAnswer Caller::post(const QString& target, const Json& body,
                       const std::vector<HttpRequest::Header>& headers) const {
    return send("POST", target, toJsonBytes(body), headers);
}

ApiAnswer Caller::put(const QString& target, const Json& body) const {
    return send("PUT", target, toJsonBytes(body));
}

ApiAnswer Caller::send(const QByteArray& method, const QString& target, const QByteArray& body,
                       const std::vector<HttpRequest::Header>& headers) const {
    HttpRequest request = {
        .method = method,
        .url = QUrl(RunningServer::baseUrl + target),
        .headers = {{"Content-Type", "application/json"}},
        .body = body,
        .timeLimit = 60s,
    };
    if (!token.isEmpty())
        request.headers.push_back({"Authorization", "Bearer " + token.toUtf8()});
    // Extra headers are appended, not merged: a Content-Type passed here joins the default one in
    // the list instead of replacing it.
    request.headers.insert(request.headers.end(), headers.begin(), headers.end());
    const HttpAnswer answer = HttpClient::send(request);
    return {answer.status, answer.body};
}

Caller Caller::of(const AppUser& user) {
    return signIn("/api/login", {{"username", user.username}, {"password", Accounts::accountPassword}});
}

Caller Caller::ofTeacher(Id staffId, const QString& pin) {
    // The test knows the teacher only by staff id, so the login code is read back from the stored
    // row.
    const OptionalText code = DatabaseService::instance().database().text(
        "SELECT remote_login_code FROM staff_members WHERE id = ?", {staffId});
    return signIn("/api/teacher-login", {{"teacher_code", code}, {"pin", pin}});
}

QString backUpNow() {
    return DatabaseMaintenanceService::createVerifiedBackup(DatabaseMaintenanceService::Occasion::Manual)
        .value();
}

void scheduleRestoreOf(const QString& backupPath) {
    DatabaseRecoveryService::scheduleRestore(
        {.path = backupPath, .fileName = QFileInfo(backupPath).fileName()});
}

void restartOnBackup(const QString& backupPath) {
    scheduleRestoreOf(backupPath);
    // The server stops first, so that no request reaches the database while it closes, and the
    // file is replaced only once the database is closed. A failed EXPECT_TRUE is recorded without
    // leaving the function, so the server is started again either way.
    RemoteAccessServer::instance().stop();
    DatabaseService::instance().close();
    EXPECT_TRUE(DatabaseRecoveryService::applyPendingRestoreIfAny());
    RunningServer::start();
}

RunningServer::RunningServer() {
    start();
}

// Static, so that restartOnBackup can start the server again under an existing RunningServer,
// whose destructor still stops it.
void RunningServer::start() {
    DatabaseService::instance().database();
    EXPECT_EQ(RemoteAccessServer::instance().start(), baseUrl);
    // Asked again, it answers only once the overdue check of its start is over.
    RemoteAccessServer::instance().start();
}

RunningServer::~RunningServer() {
    RemoteAccessServer::instance().stop();
}

} // namespace merovia::test
