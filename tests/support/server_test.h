#pragma once

#include "base/json.h"
#include "core/net/http_client.h"
#include "support/test.h"

namespace merovia::test {

/// What the server has answered.
struct ApiAnswer {
    int status = 0;
    QByteArray bytes;

    /// Null when the body is no JSON.
    Json json() const { return tryParseJson(bytes).value_or(Json()); }

    /// The status and the error's text, if there is one: "200", "403 Yetkiniz yok.".
    QString outcome() const;
};

/// Somebody who sends real requests to the running server, with a session's token or without.
struct Caller {
    QString token;

    ApiAnswer get(const QString& target) const { return send("GET", target); }
    ApiAnswer post(const QString& target, const Json& body = Json::object()) const;
    ApiAnswer post(const QString& target, const Json& body,
                   const std::vector<HttpRequest::Header>& headers) const;
    ApiAnswer put(const QString& target, const Json& body) const;
    ApiAnswer send(const QByteArray& method, const QString& target, const QByteArray& body = {},
                   const std::vector<HttpRequest::Header>& headers = {}) const;

    /// Signs in as an account that `addUser` has stored. The token is empty when the server refuses.
    static Caller of(const AppUser& user);

    /// The same for a teacher whom `addTeacher` has stored.
    static Caller ofTeacher(Id staffId, const QString& pin = "2468");
};

/// Runs the real server over the test's installation for as long as it lives. The server outlasts every test
/// and so does its limiter: a test that fails logins on purpose uses an account name of its own.
class RunningServer {
public:
    static constexpr const char* host = "192.168.77.10";
    static constexpr const char* baseUrl = "http://192.168.77.10:8787";

    RunningServer();
    ~RunningServer();

    /// Opens the database and starts the server, as the call computer's start does.
    static void start();
};

/// Backs the database up as the office does by hand, and answers the backup's path.
QString backUpNow();

/// Stages a restore of that backup, as the health screen does.
void scheduleRestoreOf(const QString& backupPath);

/// Does what the call computer does when it is started again with a restore of that backup scheduled: the
/// server and the database close, the backup takes the live file's place, and both open again. The server
/// has forgotten every session.
void restartOnBackup(const QString& backupPath);

/// A school whose server runs.
class ServerTest : public SchoolTest {
protected:
    /// Stores an account with that role and signs it in to the server.
    static Caller callerWith(const QString& role) { return Caller::of(addUser(role)); }

    const Caller stranger;

private:
    RunningServer server_;
};

} // namespace merovia::test
