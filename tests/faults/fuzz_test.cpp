#include "data/database/database_service.h"
#include "faults/chance.h"
#include "faults/whole_database.h"
#include "features/auth/data/password_reset_repository.h"
#include "features/calls/data/call_repository.h"
#include "features/discovery/domain/local_server_discovery_protocol.h"
#include "features/discovery/domain/private_address.h"
#include "features/discovery/services/local_server_discovery_client.h"
#include "features/sync/services/offline_snapshot_service.h"
#include "support/school_data.h"
#include "support/server_test.h"
#include "support/support_desk.h"

#include <QTcpSocket>
#include <QUdpSocket>

#include <sys/socket.h>

namespace merovia::test {
namespace {

/// A request that the server accepts, from which damaged ones are made.
struct Sample {
    QByteArray method;
    QString target;
    const char* body = "{}";
};

const std::vector<Sample> writes = {
    {"POST", "/api/students",
     R"({"school_no":"900","first_name":"Ece","last_name":"Işık","class_id":1,"pin":"9001",
                                  "guardian_name":"Ali Işık","guardian_phone":"05320000000"})"},
    {"PUT", "/api/students/1", R"({"school_no":"101","first_name":"Elif","last_name":"Işık","class_id":1,
                                   "guardian_name":"Ali Işık","guardian_phone":"05320000000"})"},
    {"POST", "/api/finance/account",
     R"({"student_id":1,"school_year":"2025-2026","annual_fee_cents":900000,"discount_cents":0,
                                         "sibling_discount_cents":0,"scholarship_cents":0,"note":"n"})"},
    {"POST", "/api/finance/payment",
     R"({"student_id":1,"school_year":"2025-2026","amount_cents":500,"payment_method":"NAKIT",
                                         "receipt_no":"M-1","note":"n"})"},
    {"POST", "/api/attendance",
     R"({"date":"2026-03-09","records":[{"student_id":1,"status":"GELDI","note":"n"}]})"},
    {"POST", "/api/offline-sync/student",
     R"({"event_id":"e","school_no":"901","first_name":"Can","last_name":"Gür","class_name":"3",
                                              "branch_name":"A","guardian_name":"Su Gür","guardian_phone":"05320000001","sibling_group":"G",
                                              "special_status_color":"RED","pin":"9002","updated_at":"2030-01-01T00:00:00.000Z"})"},
    {"POST", "/api/offline-sync/finance-account",
     R"({"event_id":"e","school_no":"102","school_year":"2025-2026","annual_fee_cents":900,
                                                      "discount_cents":0,"sibling_discount_cents":0,"scholarship_cents":0,
                                                      "payment_plan_json":"","note":"","updated_at":"2030-01-01T00:00:00.000Z"})"},
    {"POST", "/api/offline-sync/finance-payment",
     R"({"event_id":"e","school_no":"102","school_year":"2025-2026","amount_cents":500,
                                                      "payment_method":"NAKIT","receipt_no":"M-2","payer_name":"Su","note":"",
                                                      "payment_date":"2026-03-09T10:00:00.000"})"},
    {"POST", "/api/management/students/1/active", R"({"active":true})"},
    {"POST", "/api/management/calls/1/status", R"({"status":"HAZIRLANIYOR"})"},
};

const std::vector<Sample> reads = {
    {"GET", "/ogretmen"},
    {"GET", "/api/students"},
    {"GET", "/api/calls?after_id=0&latest=1&active=1"},
    {"GET", "/api/finance?year=2025-2026"},
    {"GET", "/api/attendance?date=2026-03-09"},
    {"GET", "/api/offline-sync/snapshot"},
    {"GET", "/api/management/students"},
    {"GET", "/api/management/calls"},
    {"GET", "/api/classes"},
};

/// Sends bytes as they are, ends the sending, and answers what comes back until the server closes.
QByteArray exchange(const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(RunningServer::host, 8787);
    EXPECT_TRUE(socket.waitForConnected());
    socket.write(request);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten()) {
    }
    ::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR);
    EXPECT_TRUE(socket.state() == QTcpSocket::UnconnectedState || socket.waitForDisconnected(20'000))
        << "hangs on " << testing::PrintToString(request);
    return socket.isOpen() ? socket.readAll() : QByteArray();
}

class Fuzz : public ServerTest {
protected:
    Fuzz() {
        const Id classId = addClass();
        CallRepository().openCall({.studentId = addStudent({.classId = classId}).id, .cardUid = "PIN"});
        addStudent({.classId = classId});
    }

    /// Whatever was sent, everything can still be read.
    void TearDown() override {
        for (const Sample& sample : reads)
            EXPECT_EQ(director.get(sample.target).outcome(), "200") << sample.target;
        expectWhole(database());
    }

    /// Every event is new to the server, or all but the first would be answered without being read.
    Json bodyOf(const Sample& sample) {
        Json body = Json::parse(sample.body);
        if (body.contains("event_id"))
            body["event_id"] = QString("olay-%1").arg(++events_);
        return body;
    }

    static qint64 rowsWritten() {
        return count("audit_logs") + count("call_events") + count("processed_sync_events");
    }

    const Caller director = callerWith(AppRoles::director);
    Chance chance;

private:
    int events_ = 0;
};

TEST_F(Fuzz, DamagedBodiesAreRefusedWithAnErrorAndWriteNothing) {
    for (const Sample& sample : writes)
        ASSERT_LT(director.send(sample.method, sample.target, toJsonBytes(bodyOf(sample))).status, 300)
            << sample.target;

    for (int round = 0; round < rounds(600); ++round) {
        const Sample sample = chance.oneOf(writes);
        const QByteArray body = toJsonBytes(chance.damage(bodyOf(sample)));
        const qint64 before = rowsWritten();
        const ApiAnswer answer = director.send(sample.method, sample.target, body);
        const bool isRefused = answer.status >= 400;
        ASSERT_TRUE(!isRefused || (member(answer.json(), "error").is_string() && rowsWritten() == before))
            << sample.target << ' ' << body.toStdString();
    }
    // A failure that is logged must be one of our own, not a library's complaint about a type.
    EXPECT_THAT(errorLog(), testing::Not(testing::AnyOf(Holds("json.exception"), Holds("bad optional"))));
}

TEST_F(Fuzz, DamagedRequestsGetAnAnswerOrAClosedConnection) {
    for (int round = 0; round < rounds(1500); ++round) {
        const Sample sample = chance.oneOf(round % 2 == 0 ? reads : writes);
        const QByteArray body = toJsonBytes(bodyOf(sample));
        const QByteArray request =
            chance.damage(sample.method + ' ' + sample.target.toUtf8() +
                          " HTTP/1.1\r\nHost: okul\r\nAuthorization: Bearer " + director.token.toUtf8() +
                          "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        const QByteArray answer = exchange(request);
        ASSERT_TRUE(answer.isEmpty() || answer.startsWith("HTTP/1.1 ")) << testing::PrintToString(request);
    }
}

// Inputs that once found a fault, kept as they were found.
TEST_F(Fuzz, TargetsThatOnceBrokeTheServerGetAnAnswer) {
    for (const QByteArray target : {"?", "?x=1", "*"}) {
        const QByteArray answer = exchange("GET " + target + " HTTP/1.1\r\nHost: okul\r\n\r\n");
        EXPECT_TRUE(answer.isEmpty() || answer.startsWith("HTTP/1.1 ")) << target.toStdString();
    }
}

TEST_F(Fuzz, DamagedDatagramsNeitherStopTheResponderNorMisleadAClient) {
    using Protocol = LocalServerDiscoveryProtocol;
    const QString nonce = Protocol::newNonce();
    const auto damaged = [this](const QByteArray& datagram) {
        return chance.below(2) == 0 ? chance.damage(datagram)
                                    : toJsonBytes(chance.damage(*tryParseJson(datagram)));
    };
    QUdpSocket socket;
    for (int round = 0; round < rounds(3000); ++round) {
        socket.writeDatagram(damaged(Protocol::request(nonce)), QHostAddress(RunningServer::host),
                             Protocol::discoveryPort);
        const QByteArray response = damaged(Protocol::response(nonce, RunningServer::host));
        const OptionalText address = Protocol::responseAddress(response, nonce);
        ASSERT_TRUE(!address || isPrivateAddress(address->section(':', 0, 0)))
            << testing::PrintToString(response);
    }
    EXPECT_TRUE(waitUntil([] { return LocalServerDiscoveryClient::askByBroadcast(2s).has_value(); }));
}

TEST_F(Fuzz, DamagedResetCodesChangeNoAccount) {
    const SupportDesk support;
    const PasswordResetRepository resets;
    const OptionalText passwordHash = database().text("SELECT password_hash FROM app_users");
    const QString code = support.answer(resets.createRequest("mudur").requestCode);
    // Without its request even a code that the damage left readable must fail.
    database().execute("DELETE FROM password_reset_requests");
    const Json payload = SupportDesk::read(code.section('.', 0, 1));

    for (int round = 0; round < rounds(400); ++round) {
        const QString damaged = round % 4 == 0 ? support.sign(toJsonBytes(chance.damage(payload)))
                                               : QString::fromUtf8(chance.damage(code.toUtf8()));
        ASSERT_THROW(resets.applyResponseCode(damaged), Error) << damaged;
    }
    EXPECT_EQ(database().text("SELECT password_hash FROM app_users"), passwordHash);
}

/// The rows that a snapshot may change, as one text.
QString snapshotRows() {
    QStringList rows;
    for (const char* table : {"students", "school_classes", "finance_accounts", "finance_payments"}) {
        DatabaseService::instance().database().forEach(
            std::string("SELECT * FROM ") + table, {},
            [&](const Row& row) { rows.append(table + QString(": ") + toJsonText(row.toJson())); });
    }
    return rows.join('\n');
}

TEST_F(Fuzz, DamagedSnapshotsAreAppliedWholeOrNotAtAll) {
    const Json snapshot = director.get("/api/offline-sync/snapshot").json();
    ASSERT_TRUE(snapshot.contains("students"));
    for (int round = 0; round < rounds(300); ++round) {
        const Json damaged = chance.damage(snapshot);
        const QString before = snapshotRows();
        try {
            OfflineSnapshotService::apply(damaged);
        } catch (const Error&) {
            ASSERT_EQ(snapshotRows(), before) << toJsonText(damaged);
        }
    }
}

} // namespace
} // namespace merovia::test
