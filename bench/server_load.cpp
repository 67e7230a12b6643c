#include "bench/server_load.h"

#include "base/json.h"
#include "bench/school_generator.h"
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

/// A connection from `ownAddress` to the call computer; -1 when there is none.
int connectFrom(const QString& host, const QString& ownAddress) {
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
        return -1;
    }
    return socket;
}

/// One request on a connection of its own from `ownAddress`, and its whole answer, which ends with the
/// connection.
Exchange exchange(const QString& host, const QString& ownAddress, const QByteArray& request,
                  KeepBody keepBody = KeepBody::No) {
    Exchange result;
    const int socket = connectFrom(host, ownAddress);
    if (socket < 0)
        return result;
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

void count(Probe& probe, const Exchange& answer, Clock::time_point sentAt) {
    ++probe.answers[answer.status];
    probe.latencies.add(Clock::now() - sentAt);
}

/// The probe's round: a teacher and the founder sign in, the teacher calls a pupil of the class and hands
/// it over, so that the next round can call it again.
void probeRound(const QString& host, const QString& ownAddress, Id teacherId, Probe& probe) {
    const OptionalText code = DatabaseService::instance().database().text(
        "SELECT remote_login_code FROM staff_members WHERE id = ?", {teacherId});
    const std::optional<qint64> pupil = DatabaseService::instance().database().integer(
        R"(SELECT students.id FROM students JOIN school_classes ON school_classes.id = students.class_id
           WHERE school_classes.primary_teacher_id = ? AND students.is_active = 1 AND NOT EXISTS (
               SELECT 1 FROM calls WHERE calls.student_id = students.id
               AND calls.status NOT IN ('TESLIM_EDILDI', 'IPTAL_EDILDI', 'ZAMAN_ASIMI'))
           ORDER BY students.id LIMIT 1)",
        {teacherId});
    const auto ask = [&](const QByteArray& request) {
        const Clock::time_point sentAt = Clock::now();
        const Exchange answer = exchange(host, ownAddress, request, KeepBody::Yes);
        count(probe, answer, sentAt);
        return tryParseJson(answer.body).value_or(Json());
    };
    const QString token =
        textOf(member(ask(postJson("/api/teacher-login", toJsonBytes({{"teacher_code", code.value_or("")},
                                                                      {"pin", std::string(teacherPin)}}))),
                      "token"));
    ask(postJson("/api/login", toJsonBytes({{"username", "kurucu"}, {"password", "Kurucu2026sifre"}})));
    const auto withToken = [&](const QByteArray& path, const Json& body) {
        QByteArray request = postJson(path, toJsonBytes(body));
        return request.replace("\r\n\r\n", "\r\nAuthorization: Bearer " + token.toUtf8() + "\r\n\r\n");
    };
    const Json call = ask(withToken("/api/calls", {{"student_id", pupil.value_or(0)}}));
    ask(withToken("/api/calls/" + QByteArray::number(integerOf(member(call, "call_id")).value_or(0)) +
                      "/complete",
                  Json::object()));
}

/// A client that says it sends a long body and then sends a byte a second, until it is cut off or the time
/// is over. Answers the status it heard, 0 for none.
int sendSlowly(const QString& host, const QString& ownAddress, Clock::time_point end) {
    const int socket = connectFrom(host, ownAddress);
    if (socket < 0)
        return 0;
    const QByteArray headers =
        "POST /api/login HTTP/1.1\r\nHost: okul\r\nContent-Type: application/json\r\nContent-Length: 2097152\r\n\r\n";
    bool isOpen = ::send(socket, headers.constData(), static_cast<size_t>(headers.size()), MSG_NOSIGNAL) > 0;
    while (isOpen && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        isOpen = ::send(socket, "{", 1, MSG_NOSIGNAL) == 1;
    }
    ::shutdown(socket, SHUT_WR);
    char answer[64] = {};
    const ssize_t heard = ::recv(socket, answer, sizeof answer - 1, 0);
    ::close(socket);
    return heard > 12 && QByteArray(answer).startsWith("HTTP/1.1 ") ? QByteArray(answer + 9, 3).toInt() : 0;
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

ServerLoad measureSlowBodies(const QString& program, const std::vector<Id>& teacherIds,
                             const ServerLoadAddresses& addresses, std::chrono::seconds duration) {
    constexpr int rounds = 20;
    const QString host = addresses.server;
    return measureUnder(program, teacherIds, addresses,
                        [&](auto& clients, ServerLoad& load, std::mutex& mutex) {
                            load.alone.emplace();
                            for (int round = 0; round < rounds; ++round)
                                probeRound(host, addresses.probe, teacherIds.front(), *load.alone);
                            const Clock::time_point end = Clock::now() + duration;
                            for (const QString& address : addresses.loads) {
                                for (int client = 0; client < 8; ++client) {
                                    clients.emplace_back([&, address, end] {
                                        const Clock::time_point sentAt = Clock::now();
                                        const int status = sendSlowly(host, address, end);
                                        count(load, mutex, Exchange{.status = status}, sentAt);
                                    });
                                }
                            }
                            clients.emplace_back([&, end] {
                                // Let the slow clients begin first.
                                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                                while (Clock::now() < end)
                                    probeRound(host, addresses.probe, teacherIds.front(), load.probe);
                            });
                        });
}

ServerLoad measureArrayFlood(const QString& program, const std::vector<Id>& teacherIds,
                             const ServerLoadAddresses& addresses) {
    constexpr int clientCount = 120;
    const QByteArray request =
        postJson("/api/login", "[" + QByteArray("{},").repeated(floodBodySize / 3) + "{}]");
    return measureUnder(program, teacherIds, addresses,
                        [&](auto& clients, ServerLoad& load, std::mutex& mutex) {
                            for (int client = 0; client < clientCount; ++client) {
                                const QString address = addresses.loads[client % addresses.loads.size()];
                                clients.emplace_back([&, address, host = addresses.server] {
                                    const Clock::time_point sentAt = Clock::now();
                                    count(load, mutex, exchange(host, address, request), sentAt);
                                });
                            }
                        });
}

ServerLoad measureLoginFloods(const QString& program, const std::vector<Id>& teacherIds,
                              const ServerLoadAddresses& addresses, std::chrono::seconds duration) {
    constexpr int clientsPerAddress = 100;
    const QString host = addresses.server;
    return measureUnder(
        program, teacherIds, addresses, [&](auto& clients, ServerLoad& load, std::mutex& mutex) {
            const Clock::time_point end = Clock::now() + duration;
            for (int client = 0; client < 2 * clientsPerAddress; ++client) {
                const QString address = addresses.loads[client % 2];
                clients.emplace_back([&, address, client, end] {
                    for (int attempt = 0; Clock::now() < end; ++attempt) {
                        const Json credentials = {{"username", QString("yok.%1.%2").arg(client).arg(attempt)},
                                                  {"password", "Yanlis2026sifre"}};
                        const Clock::time_point sentAt = Clock::now();
                        count(load, mutex,
                              exchange(host, address, postJson("/api/login", toJsonBytes(credentials))),
                              sentAt);
                    }
                });
            }
            const OptionalText code = DatabaseService::instance().database().text(
                "SELECT remote_login_code FROM staff_members WHERE id = ?", {teacherIds.front()});
            const QByteArray signIn = postJson(
                "/api/teacher-login",
                toJsonBytes({{"teacher_code", code.value_or("")}, {"pin", std::string(teacherPin)}}));
            clients.emplace_back([&, signIn, end] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                while (Clock::now() < end) {
                    const Clock::time_point sentAt = Clock::now();
                    count(load.probe, exchange(host, addresses.probe, signIn), sentAt);
                }
            });
        });
}

ServerLoad measureResetRequests(const QString& program, const std::vector<Id>& teacherIds,
                                const ServerLoadAddresses& addresses) {
    constexpr int requests = 8000;
    constexpr int clientsPerAddress = 4;
    const auto rows = [] {
        return DatabaseService::instance()
            .database()
            .integer("SELECT (SELECT COUNT(*) FROM password_reset_requests) + "
                     "(SELECT COUNT(*) FROM audit_logs WHERE action = 'UZAKTAN_SIFRE_TALEBI_OLUSTU')")
            .value_or(0);
    };
    const qint64 before = rows();
    const QString host = addresses.server;
    const QByteArray request = postJson("/api/password-reset/request", R"({"identifier":""})");
    std::atomic<int> left = requests;
    ServerLoad load =
        measureUnder(program, teacherIds, addresses, [&](auto& clients, ServerLoad& load, std::mutex& mutex) {
            for (const QString& address : addresses.loads) {
                for (int client = 0; client < clientsPerAddress; ++client) {
                    clients.emplace_back([&, address] {
                        while (left.fetch_sub(1) > 0) {
                            const Clock::time_point sentAt = Clock::now();
                            count(load, mutex, exchange(host, address, request), sentAt);
                        }
                    });
                }
            }
        });
    load.rowsAdded = rows() - before;
    return load;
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
