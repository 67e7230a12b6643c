#include "bench/server_load.h"

#include "base/json.h"
#include "data/database/database_service.h"
#include "features/discovery/domain/server_identity.h"
#include "features/students/domain/student.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace merovia::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int floodClients = 250;
constexpr qsizetype floodBodySize = 1'992'294; // 1.9 MiB
constexpr int listClients = 6;
constexpr auto settleTime = std::chrono::seconds(10);

struct Exchange {
    int status = 0;
    qint64 bodyBytes = 0;
    QByteArray body; ///< only when asked to keep it
};

enum class KeepBody { No, Yes };

/// One request on a connection of its own from `ownAddress`, and its whole answer, which ends with the
/// connection.
Exchange exchange(const QString& host, const QString& ownAddress, const QByteArray& request,
                  KeepBody keepBody = KeepBody::No) {
    Exchange result;
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    ::inet_pton(AF_INET, qUtf8Printable(ownAddress), &own.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(localServerPort);
    ::inet_pton(AF_INET, qUtf8Printable(host), &server.sin_addr);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 ||
        ::connect(socket, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(socket);
        return result;
    }
    // A refusal may come before the body is all sent; the answer is read in any case.
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t now = ::send(socket, request.constData() + sent,
                                   static_cast<size_t>(request.size() - sent), MSG_NOSIGNAL);
        if (now <= 0)
            break;
        sent += now;
    }
    QByteArray answer;
    char chunk[65536];
    for (ssize_t now = 0; (now = ::recv(socket, chunk, sizeof chunk, 0)) > 0;)
        answer.append(chunk, now);
    ::close(socket);
    if (answer.startsWith("HTTP/1.1 "))
        result.status = answer.mid(9, 3).toInt();
    const qsizetype headerEnd = answer.indexOf("\r\n\r\n");
    result.bodyBytes = headerEnd < 0 ? 0 : answer.size() - headerEnd - 4;
    if (keepBody == KeepBody::Yes && headerEnd >= 0)
        result.body = answer.mid(headerEnd + 4);
    return result;
}

QByteArray postJson(const QByteArray& path, const QByteArray& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: okul\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

QString tokenFrom(const QString& host, const QString& ownAddress, const QByteArray& path, const Json& body) {
    const Exchange answer = exchange(host, ownAddress, postJson(path, toJsonBytes(body)), KeepBody::Yes);
    return textOf(member(tryParseJson(answer.body).value_or(Json()), "token"));
}

/// The call computer as a process of its own, from its start until it is answered until it is stopped.
class CallComputer {
public:
    CallComputer(const QString& program, const QString& host) : host_(host) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, {"--unit"});
        process_.waitForStarted();
        QElapsedTimer timer;
        timer.start();
        while (process_.state() == QProcess::Running && timer.elapsed() < 60'000 && !answers())
            QThread::msleep(100);
        // Let the start-up's own work end first.
        QThread::msleep(1500);
    }

    ~CallComputer() { stopProcess(process_); }

    bool isServing() { return process_.state() == QProcess::Running && answers(); }
    std::optional<double> residentMebibytes() { return processMebibytes(process_.processId(), "VmRSS"); }

private:
    bool answers() {
        const QByteArray health = "GET /api/health HTTP/1.1\r\nHost: okul\r\nConnection: close\r\n\r\n";
        return exchange(host_, host_, health).status == 200;
    }

    QString host_;
    QProcess process_;
};

QStringList signInTeachers(const QString& host, const QString& ownAddress,
                           const std::vector<Id>& teacherIds) {
    QStringList tokens;
    for (const Id teacherId : teacherIds) {
        const OptionalText code = DatabaseService::instance().database().text(
            "SELECT remote_login_code FROM staff_members WHERE id = ?", {teacherId});
        tokens.append(tokenFrom(host, ownAddress, "/api/teacher-login",
                                {{"teacher_code", code.value_or("")}, {"pin", "2468"}}));
    }
    tokens.removeAll(QString());
    return tokens;
}

/// Runs the clients of a load at once beside the teachers' polling, and reads the memory meanwhile.
ServerLoad
measureUnder(const QString& program, const std::vector<Id>& teacherIds, const ServerLoadAddresses& addresses,
             const std::function<void(std::vector<std::jthread>&, ServerLoad&, std::mutex&)>& start) {
    ServerLoad load;
    const QString host = addresses.server;
    CallComputer computer(program, host);
    if (!computer.isServing()) {
        std::fprintf(stderr, "The call computer %s did not answer at %s.\n", qUtf8Printable(program),
                     qUtf8Printable(host));
        return load;
    }
    load.started = true;
    const QStringList tokens = signInTeachers(host, addresses.teachers, teacherIds);

    std::mutex mutex;
    {
        BackgroundPolling polling(host, localServerPort, tokens, addresses.teachers);
        std::vector<std::jthread> clients;
        start(clients, load, mutex);
        std::atomic<bool> isDone = false;
        std::jthread waiter([&] {
            clients.clear();
            isDone = true;
        });
        double highest = 0;
        while (!isDone) {
            highest = std::max(highest, computer.residentMebibytes().value_or(0));
            QThread::msleep(20);
        }
        waiter.join();
        load.polling = polling.stop();
        load.highest = highest;
    }
    std::this_thread::sleep_for(settleTime);
    load.after = computer.residentMebibytes();
    return load;
}

void count(ServerLoad& load, std::mutex& mutex, const Exchange& answer, Clock::time_point sentAt) {
    const std::lock_guard lock(mutex);
    ++load.answers[answer.status];
    load.loadLatencies.add(Clock::now() - sentAt);
    if (answer.status == 200)
        load.answerBytes = std::max(load.answerBytes, answer.bodyBytes);
}

} // namespace

ServerLoad measureLoginFlood(const QString& program, const std::vector<Id>& teacherIds,
                             const ServerLoadAddresses& addresses) {
    const Json credentials = {{"username", std::string(floodBodySize - 40, 'a')}, {"password", "x"}};
    const QByteArray request = postJson("/api/login", toJsonBytes(credentials));
    return measureUnder(program, teacherIds, addresses,
                        [&](auto& clients, ServerLoad& load, std::mutex& mutex) {
                            for (int client = 0; client < floodClients; ++client) {
                                clients.emplace_back([&, host = addresses.server] {
                                    const Clock::time_point sentAt = Clock::now();
                                    count(load, mutex, exchange(host, addresses.load, request), sentAt);
                                });
                            }
                        });
}

ServerLoad measureLongLists(const QString& program, const std::vector<Id>& teacherIds,
                            const ServerLoadAddresses& addresses, std::chrono::seconds duration) {
    const QString host = addresses.server;
    QString token;
    Clock::time_point end;
    return measureUnder(
        program, teacherIds, addresses, [&](auto& clients, ServerLoad& load, std::mutex& mutex) {
            end = Clock::now() + duration;
            token = tokenFrom(host, addresses.load, "/api/login",
                              {{"username", "kurucu"}, {"password", "Kurucu2026sifre"}});
            const QByteArray request = "GET /api/students HTTP/1.1\r\nHost: okul\r\nAuthorization: Bearer " +
                                       token.toUtf8() + "\r\nConnection: close\r\n\r\n";
            for (int client = 0; client < listClients; ++client) {
                clients.emplace_back([&, request] {
                    while (Clock::now() < end) {
                        const Clock::time_point sentAt = Clock::now();
                        count(load, mutex, exchange(host, addresses.load, request), sentAt);
                    }
                });
            }
        });
}

void lengthenPupilTexts() {
    // Every text that the list carries, at the longest that the pupil form and the routes let through; the
    // pupil's id at its end keeps each one the pupil's own.
    const auto filled = [](qsizetype length) {
        return QString("Şükrü Çağlayan İğdeli Öztürkoğlu ").repeated(100).left(length - 4);
    };
    DatabaseService::instance().database().execute(
        "UPDATE students SET school_no = ?1 || printf('%04d', id), first_name = ?2 || printf('%04d', id), "
        "last_name = ?2 || printf('%04d', id), guardian_name = ?2 || printf('%04d', id), "
        "guardian_phone = ?3 || printf('%04d', id), sibling_group = ?4 || printf('%04d', id), "
        "special_status_note = ?5 || printf('%04d', id)",
        {QString("2").repeated(StudentTextRules::schoolNo.maximumLength - 4),
         filled(StudentTextRules::name.maximumLength),
         QString("+90 532 000 00 00 ").repeated(4).left(StudentTextRules::phone.maximumLength - 4),
         filled(StudentTextRules::familyCode.maximumLength), filled(StudentTextRules::note.maximumLength)});
}

} // namespace merovia::bench
