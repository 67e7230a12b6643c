/*
 * Sends damaged or oddly shaped input to a running server, its discovery responder, the reset
 * codes and the offline snapshot, and checks that nothing breaks and nothing wrong is stored. Each
 * test starts from input that is accepted, damages it through the shared Chance object, and looks
 * at the answer and at the database. After each test the fixture reads a set of pages again and
 * checks the database as a whole. The samples refer to rows by number, so they depend on the
 * pupils, class and call that the fixture adds first.
 */
#include "data/database/database_service.h"
#include "faults/chance.h"
#include "faults/whole_database.h"
#include "features/attendance/domain/attendance.h"
#include "features/auth/data/password_reset_repository.h"
#include "features/calls/data/call_repository.h"
#include "features/discovery/domain/local_server_discovery_protocol.h"
#include "features/discovery/domain/private_address.h"
#include "features/discovery/services/local_server_discovery_client.h"
#include "features/finance/domain/fee_records.h"
#include "features/finance/domain/finance_settings.h"
#include "features/school/domain/school_class.h"
#include "features/students/domain/student.h"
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
    // A sample without a body of its own, as the reads are, sends an empty object.
    const char* body = "{}";
};

// The ids in these samples mean the fixture's first class, pupil and call. The two new pupils have
// different PINs and school numbers, so that both can be accepted in one run.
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
                                              "special_status_color":"RED","special_status_note":"Alerji","pin":"9002",
                                              "updated_at":"2030-01-01T00:00:00.000Z"})"},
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

// These serve twice: as requests to damage, and as the pages that must still open after each test.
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
    // The wait also ends when the server closes early and the rest can no longer be sent.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten()) {
    }
    ::shutdown(static_cast<int>(socket.socketDescriptor()), SHUT_WR);
    // Ending the sending side tells the server that no more will come, so a request that announces
    // more bytes than it has should not keep it waiting. A connection still open after 20 seconds
    // counts as a hang.
    EXPECT_TRUE(socket.state() == QTcpSocket::UnconnectedState || socket.waitForDisconnected(20'000))
        << "hangs on " << testing::PrintToString(request);
    // A socket that is no longer open gives an empty answer, which callers take for a closed
    // connection.
    return socket.isOpen() ? socket.readAll() : QByteArray();
}

class Fuzz : public ServerTest {
protected:
    // As a member it is in force before the constructor's body adds its rows, and stays so until
    // the test object is gone.
    FakeClock clock;

    // The first pupil gets an open call, the second does not. This order gives the first one the
    // number that the samples use.
    Fuzz() {
        const Id classId = addClass();
        CallRepository().openCall({.studentId = addStudent({.classId = classId}).id, .cardUid = "PIN"});
        addStudent({.classId = classId});
    }

    /// Whatever was sent, everything can still be read.
    void TearDown() override {
        // A damaged value that was accepted and stored could break a page much later, so this runs
        // after each test, whatever it sent.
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

    // One number compared before and after a request shows whether a log entry, a call event or a
    // processed sync event was added in between.
    static qint64 rowsWritten() {
        return count("audit_logs") + count("call_events") + count("processed_sync_events");
    }

    const Caller director = callerWith(AppRoles::director);
    Chance chance;

private:
    int events_ = 0;
};

TEST_F(Fuzz, DamagedBodiesAreRefusedWithAnErrorAndWriteNothing) {
    // The undamaged samples must succeed first. Otherwise the damaged ones could be refused for a
    // reason that has nothing to do with the damage.
    for (const Sample& sample : writes)
        ASSERT_LT(director.send(sample.method, sample.target, toJsonBytes(bodyOf(sample))).status, 300)
            << sample.target;

    for (int round = 0; round < rounds(600); ++round) {
        const Sample sample = chance.oneOf(writes);
        const QByteArray body = toJsonBytes(chance.damage(bodyOf(sample)));
        const qint64 before = rowsWritten();
        const ApiAnswer answer = director.send(sample.method, sample.target, body);
        // Damage may leave a body valid, so acceptance is no failure. A refusal must explain
        // itself in "error" and leave the row count as it was.
        const bool isRefused = answer.status >= 400;
        ASSERT_TRUE(!isRefused || (member(answer.json(), "error").is_string() && rowsWritten() == before))
            << sample.target << ' ' << body.toStdString();
    }
    // A failure that is logged must be one of our own, not a library's complaint about a type.
    EXPECT_THAT(errorLog(), testing::Not(testing::AnyOf(Holds("json.exception"), Holds("bad optional"))));
}

TEST_F(Fuzz, DamagedRequestsGetAnAnswerOrAClosedConnection) {
    for (int round = 0; round < rounds(1500); ++round) {
        // Even rounds damage a read and odd rounds a write.
        const Sample sample = chance.oneOf(round % 2 == 0 ? reads : writes);
        const QByteArray body = toJsonBytes(bodyOf(sample));
        // The length is that of the sound body, and the damage falls anywhere in the finished
        // text. Method, target, token, length and body can therefore all stop fitting together.
        const QByteArray request =
            chance.damage(sample.method + ' ' + sample.target.toUtf8() +
                          " HTTP/1.1\r\nHost: okul\r\nAuthorization: Bearer " + director.token.toUtf8() +
                          "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        const QByteArray answer = exchange(request);
        // Whatever the status, the answer must begin as HTTP, or there must be none at all.
        ASSERT_TRUE(answer.isEmpty() || answer.startsWith("HTTP/1.1 ")) << testing::PrintToString(request);
    }
}

/// A plan as the payment centre writes it, of instalments with these amounts.
std::string planOf(const std::vector<Cents>& amounts) {
    // Without amounts the plan is well-formed but has no instalments.
    Json installments = Json::array();
    for (const Cents amount : amounts)
        installments.push_back({{"due_date", "2026-09-15"}, {"amount_cents", amount}});
    return toJsonBytes(Json{{"version", 1}, {"installments", installments}}).toStdString();
}

/// Values that the forms never give for the fields they shape, and a few that they do give.
std::vector<Json> shapes() {
    // Many values sit on either side of a rule: years that are not one apart, days near the ends
    // of a range, invisible characters inside names, notes of 480 and 501 letters. The plans of
    // 900,000 and of twice 450,000 fit the sample account's fee, while 60 instalments of
    // 99,999,999,999 add up to far more than 32 bits hold. The last text is 2 to the power of 64,
    // one more than an unsigned 64-bit number can be.
    return {
        "2026-2028",
        "2027-2026",
        "9999-0000",
        "2025-2026",
        "2026-2027",
        "0001-01-01",
        "1000-01-01",
        "1900-01-01",
        "2019-12-31",
        "2020-01-01",
        "2026-03-09",
        "2027-03-10",
        "2027-03-11",
        "9999-12-31",
        "2100-01-01T00:00:00",
        "9999-12-31T00:00:00",
        "2026-03-09T10:00:00+99:99",
        "2026-03-09T10:00:00+14:30",
        "2026-03-09T10:00:00-12:00",
        "2099-01-01T00:00:00Z",
        "2026-03-09T14:05:01",
        "2026-03-09T10:00:00",
        "Al\u200bi",
        "Ka\ufeffya",
        "A\u00adB",
        "Ali\u180e",
        "\u3164",
        "Ali\U000e0041",
        "Ay\u200dşe",
        "\u2060",
        "Ayşe",
        std::string(480, 'n'),
        std::string(501, 'n'),
        planOf({999'999'999}),
        planOf(std::vector<Cents>(60, 99'999'999'999)),
        planOf({900'000}),
        planOf({450'000, 450'000}),
        planOf({}),
        "RED",
        "GREEN",
        "NONE",
        "PURPLE",
        99,
        0,
        1,
        2,
        "18446744073709551616",
    };
}

/// Where a text breaks a form's rule, or an empty text.
QString faultIn(const Row& row, const char* column, TextRule rule) {
    // A NULL column has no fault. The space at the end keeps several faults apart when they are
    // joined.
    const OptionalText text = row.optionalText(column);
    return text && textFault(*text, rule) != TextFault::None ? QString("%1=%2 ").arg(column, *text)
                                                             : QString();
}

/// The rows that no form of the program could have made, one line each.
QStringList rowsThatNoFormMakes() {
    Database& database = DatabaseService::instance().database();
    // Taken once, so that all rows are judged against the same moment.
    const Timestamp now = Clock::now();
    const auto isAhead = [&now](const Row& row, const char* column) {
        const std::optional<Timestamp> time = Timestamp::tryParse(row.text(column));
        // A time that cannot be read counts as ahead too, so a broken date is reported along with
        // a future one.
        return !time || *time > now;
    };
    QStringList found;
    database.forEach("SELECT * FROM students", {}, [&](const Row& row) {
        using Rules = StudentTextRules;
        // Texts are judged by the rules of the domain classes, read from the stored row, so it
        // does not matter which request wrote them.
        QString faults = faultIn(row, "first_name", Rules::name) + faultIn(row, "last_name", Rules::name) +
                         faultIn(row, "guardian_name", Rules::name) +
                         faultIn(row, "school_no", Rules::schoolNo) +
                         faultIn(row, "class_name", ClassTextRules::level) +
                         faultIn(row, "branch_name", ClassTextRules::branch) +
                         faultIn(row, "sibling_group", Rules::familyCode) +
                         faultIn(row, "special_status_note", Rules::note);
        // The colour and the note are each valid alone; the fault lies in the pair.
        if (StudentSpecialColors::lacksNote(row.text("special_status_color"),
                                            row.optionalText("special_status_note")))
            faults += "colour without a note ";
        if (isAhead(row, "updated_at") || isAhead(row, "created_at"))
            faults += "dated ahead ";
        if (!faults.isEmpty())
            found << "student: " + faults;
    });
    database.forEach("SELECT * FROM school_classes", {}, [&](const Row& row) {
        if (const QString faults =
                faultIn(row, "level", ClassTextRules::level) + faultIn(row, "branch", ClassTextRules::branch);
            !faults.isEmpty())
            found << "class: " + faults;
    });
    database.forEach("SELECT * FROM finance_accounts", {}, [&](const Row& row) {
        const FinanceAccount account = FinanceAccount::fromRow(row);
        // The plan is compared with the fees of the same row, since a request may have changed one
        // and kept the other.
        if (!isSchoolYear(account.schoolYear) || !account.fees.isValid() ||
            !FinanceAccount::isPlanOf(account.paymentPlanJson, account.fees) ||
            !faultIn(row, "note", FinanceAccount::noteRule).isEmpty() || isAhead(row, "updated_at"))
            found << "account: " + toJsonText(row.toJson());
    });
    database.forEach("SELECT * FROM finance_payments", {}, [&](const Row& row) {
        const FinancePayment payment = FinancePayment::fromRow(row);
        const std::optional<Timestamp> date = Timestamp::tryParse(payment.paymentDate);
        // The payment's own rule decides which times are acceptable, measured from the same "now"
        // as the other rows.
        if (!isSchoolYear(payment.schoolYear) || !date || !FinancePayment::isPaymentTime(*date, now) ||
            !faultIn(row, "receipt_no", FinancePayment::receiptNoRule).isEmpty() ||
            !faultIn(row, "note", FinancePayment::noteRule).isEmpty())
            found << "payment: " + toJsonText(row.toJson());
    });
    database.forEach("SELECT * FROM student_attendance", {}, [&](const Row& row) {
        const std::optional<QDate> day = calendarDayOf(row.text("attendance_date"));
        // The text must be a real calendar day and also lie within the days that attendance allows
        // around today.
        if (!day || !AttendanceDays::around(now.date()).contains(*day) ||
            !faultIn(row, "note", AttendanceMark::noteRule).isEmpty())
            found << "attendance: " + toJsonText(row.toJson());
    });
    return found;
}

/// Sets one field that a form shapes, at the top of the body or in an attendance record.
void reshape(Json& body, Chance& chance, const std::vector<Json>& values) {
    // The order of these tests matters: indexing a missing "records" would add it, and an earlier
    // pass may have replaced the list with a plain value.
    const bool hasRecord = body.contains("records") && body["records"].is_array() &&
                           !body["records"].empty() && body["records"][0].is_object();
    Json& target = hasRecord && chance.below(2) == 0 ? body["records"][0] : body;
    // A key is picked from those present, so a field is changed but never added. The object needs
    // at least one field, as the samples' bodies have.
    std::vector<std::string> keys;
    for (const auto& [key, value] : target.items())
        keys.push_back(key);
    target[chance.oneOf(keys)] = chance.oneOf(values);
}

TEST_F(Fuzz, FieldsShapedAsNoFormShapesThemAreNeverStored) {
    const std::vector<Json> values = shapes();
    // Counts how often each status came back, for the summary printed at the end.
    std::map<int, int> statuses;
    for (int round = 0; round < rounds(3000); ++round) {
        const Sample sample = chance.oneOf(writes);
        Json body = bodyOf(sample);
        // One to three fields change, and the same field may be hit twice.
        for (int left = 1 + chance.below(3); left > 0; --left)
            reshape(body, chance, values);
        // New pupils too, each with a PIN of its own.
        if (body.contains("pin") && chance.below(2) == 0) {
            // The school number grows with the round and does not repeat. The PIN stays at four
            // digits in a long run as well: round 8999 gives 9999, and round 9000 starts again at
            // 1000.
            body["school_no"] = QString::number(1000 + round);
            body["pin"] = QString::number(1000 + round % 9000);
        }
        const ApiAnswer answer = director.send(sample.method, sample.target, toJsonBytes(body));
        ++statuses[answer.status];
        // A refusal needs a readable error here too, but the stored rows are checked once, after
        // the loop.
        ASSERT_TRUE(answer.status < 400 || member(answer.json(), "error").is_string())
            << sample.target << ' ' << toJsonText(body);
    }
    for (const char* target : {"/api/calls/%1/acknowledge", "/api/calls/%1/complete"}) {
        // The first number is one more than a signed 64-bit id can hold, and the second would wrap
        // to 0. They must be refused and not turned into some other record's number.
        for (const char* number : {"9223372036854775808", "18446744073709551616", "99999999999999999999999"})
            EXPECT_EQ(director.post(QString(target).arg(number)).outcome(),
                      "400 Adresteki kayıt numarası geçersiz.");
    }

    EXPECT_THAT(rowsThatNoFormMakes(), testing::IsEmpty());
    // Some of each kind must have been stored, or the check above proves nothing.
    EXPECT_GT(count("finance_payments"), 10);
    // The fixture and the unchanged samples lead to few rows, so these bounds show that reshaped
    // requests were accepted as well.
    EXPECT_GT(count("finance_accounts"), 1);
    EXPECT_GT(count("students"), 10);
    EXPECT_GT(count("student_attendance"), 0);
    EXPECT_THAT(errorLog(), testing::Not(testing::AnyOf(Holds("json.exception"), Holds("bad optional"))));
    for (const auto& [status, times] : statuses)
        std::cout << "status " << status << ": " << times << '\n';
}

// Inputs that once found a fault, kept as they were found.
TEST_F(Fuzz, TargetsThatOnceBrokeTheServerGetAnAnswer) {
    // None of these targets begins with a slash, so they reach the server's parsing in a form that
    // no ordinary page uses.
    for (const QByteArray target : {"?", "?x=1", "*"}) {
        const QByteArray answer = exchange("GET " + target + " HTTP/1.1\r\nHost: okul\r\n\r\n");
        EXPECT_TRUE(answer.isEmpty() || answer.startsWith("HTTP/1.1 ")) << target.toStdString();
    }
}

TEST_F(Fuzz, DamagedDatagramsNeitherStopTheResponderNorMisleadAClient) {
    using Protocol = LocalServerDiscoveryProtocol;
    const QString nonce = Protocol::newNonce();
    // Half the time the raw bytes are damaged. Otherwise the parsed message is, which keeps it
    // valid JSON with wrong contents and so gets past the parser. The datagram passed in must
    // itself be JSON, as its parsed value is used unchecked.
    const auto damaged = [this](const QByteArray& datagram) {
        return chance.below(2) == 0 ? chance.damage(datagram)
                                    : toJsonBytes(chance.damage(*tryParseJson(datagram)));
    };
    QUdpSocket socket;
    for (int round = 0; round < rounds(3000); ++round) {
        // This goes to the running responder, and its replies are not read here.
        socket.writeDatagram(damaged(Protocol::request(nonce)), QHostAddress(RunningServer::host),
                             Protocol::discoveryPort);
        // The client's side is tested without the network: a damaged answer is handed straight to
        // its parser with the nonce it expects.
        const QByteArray response = damaged(Protocol::response(nonce, RunningServer::host));
        const OptionalText address = Protocol::responseAddress(response, nonce);
        // Some damage leaves an answer usable, so an address is allowed, but its part before the
        // colon must be a private one.
        ASSERT_TRUE(!address || isPrivateAddress(address->section(':', 0, 0)))
            << testing::PrintToString(response);
    }
    // After the flood the responder must still answer. Asking is repeated, since one broadcast may
    // go unanswered while earlier datagrams are being worked off.
    EXPECT_TRUE(waitUntil([] { return LocalServerDiscoveryClient::askByBroadcast(2s).has_value(); }));
}

TEST_F(Fuzz, DamagedResetCodesChangeNoAccount) {
    const SupportDesk support;
    const PasswordResetRepository resets;
    const OptionalText passwordHash = database().text("SELECT password_hash FROM app_users");
    const QString code = support.answer(resets.createRequest("mudur").requestCode);
    // Without its request even a code that the damage left readable must fail.
    database().execute("DELETE FROM password_reset_requests");
    // This takes the code's first two parts, up to the second dot, and reads the payload from
    // them.
    const Json payload = SupportDesk::read(code.section('.', 0, 1));

    for (int round = 0; round < rounds(400); ++round) {
        // Every fourth round damages the payload and signs it again, so the signature fits and the
        // contents have to be refused. The other rounds damage the finished code as text.
        const QString damaged = round % 4 == 0 ? support.sign(toJsonBytes(chance.damage(payload)))
                                               : QString::fromUtf8(chance.damage(code.toUtf8()));
        ASSERT_THROW(resets.applyResponseCode(damaged), Error) << damaged;
    }
    // Compared once at the end: a single accepted code among the rounds would have left another
    // hash.
    EXPECT_EQ(database().text("SELECT password_hash FROM app_users"), passwordHash);
}

/// The rows that a snapshot may change, as one text.
QString snapshotRows() {
    // Each row becomes one line that starts with its table's name, so a difference between two
    // texts shows where it lies.
    QStringList rows;
    for (const char* table : {"students", "school_classes", "finance_accounts", "finance_payments"}) {
        DatabaseService::instance().database().forEach(
            std::string("SELECT * FROM ") + table, {},
            [&](const Row& row) { rows.append(table + QString(": ") + toJsonText(row.toJson())); });
    }
    return rows.join('\n');
}

TEST_F(Fuzz, DamagedSnapshotsAreAppliedWholeOrNotAtAll) {
    // The server's own snapshot is the starting point, so it describes rows that exist here. The
    // check for "students" stops the test if the answer was an error.
    const Json snapshot = director.get("/api/offline-sync/snapshot").json();
    ASSERT_TRUE(snapshot.contains("students"));
    for (int round = 0; round < rounds(300); ++round) {
        const Json damaged = chance.damage(snapshot);
        // Taken anew each round, because a damaged snapshot may still be accepted and its changes
        // stay for the rounds after it.
        const QString before = snapshotRows();
        try {
            OfflineSnapshotService::apply(damaged);
        } catch (const Error&) {
            // A refused snapshot must leave the four tables exactly as they were. An exception
            // that is not an Error is not caught here and fails the test.
            ASSERT_EQ(snapshotRows(), before) << toJsonText(damaged);
        }
    }
}

} // namespace
} // namespace merovia::test
