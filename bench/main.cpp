// Measures the program against a school of realistic size and prints each figure beside its floor, the same
// measure taken in the same run without what the figure is about. Run it through scripts/bench, which builds
// it optimised and starts it inside a network of its own and on a virtual display.

#include "base/crypto.h"
#include "bench/desk_memory.h"
#include "bench/desk_reads.h"
#include "bench/measures.h"
#include "bench/polling_load.h"
#include "bench/school_generator.h"
#include "bench/screen_timings.h"
#include "bench/server_load.h"
#include "bench/window_start.h"
#include "bench/wine_desk.h"
#include "core/net/http_client.h"
#include "core/security/password_service.h"
#include "core/security/session_context.h"
#include "data/database/database_service.h"
#include "features/attendance/presentation/attendance_screen.h"
#include "features/calls/data/call_repository.h"
#include "features/cards/presentation/card_order_center_screen.h"
#include "features/finance/data/finance_repository.h"
#include "features/finance/presentation/finance_screen.h"
#include "features/handover/presentation/student_delivery_screen.h"
#include "features/server/services/remote_access_server.h"
#include "features/students/presentation/student_list_screen.h"
#include "support/locations.h"
#include "support/school_data.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace merovia::bench {
namespace {

// The defaults describe the full run; optionsFrom() replaces them from the command line.
struct Options {
    SchoolSize size;
    std::chrono::seconds pollingTime{10};
    int listRounds = 5;
    int cardReads = 400; ///< idle, and as many under load
    int pinReads = 100;
    int memoryEarlyAt = 1000;
    int memoryLateAt = 10'000;
    bool onlyServerLoads = false;
    QString
        otherProgram; ///< another build of the call computer, measured beside this one under the same loads
};

// Unknown arguments are ignored. --quick shrinks the school and the rounds together, and the other
// switches work with or without it.
Options optionsFrom(const QStringList& arguments) {
    Options options;
    if (arguments.contains("--quick")) {
        options.size = {.pupils = 300, .teachers = 20, .pastCalls = 100'000, .openCalls = 20};
        options.pollingTime = std::chrono::seconds(3);
        options.listRounds = 2;
        options.cardReads = 100;
        options.pinReads = 30;
        options.memoryEarlyAt = 100;
        options.memoryLateAt = 1000;
    }
    options.onlyServerLoads = arguments.contains("--server-loads");
    // Index 0 is the program's own path, so a real switch is found at 1 or later, and -1 means
    // that it is absent. A switch without a following value leaves the path empty, which means no
    // comparison.
    if (const qsizetype at = arguments.indexOf("--compare-with"); at > 0)
        options.otherProgram = arguments.value(at + 1);
    return options;
}

// Progress goes to stderr, which is not fully buffered, so a step is visible while it is still
// running.
void say(const char* step) {
    std::fprintf(stderr, "… %s\n", step);
}

// Signs in one teacher after another over HTTP, with the login code taken from the database and
// the PIN that the generated teachers share. A login that yields no token is dropped, so the list
// may be shorter than `teacherIds`; the figures therefore name the number of tokens as the number
// of clients. The server must already be running, because its base URL is dereferenced unchecked.
QStringList signInTeachers(const std::vector<Id>& teacherIds) {
    QStringList tokens;
    for (const Id teacherId : teacherIds) {
        const OptionalText code = DatabaseService::instance().database().text(
            "SELECT remote_login_code FROM staff_members WHERE id = ?", {teacherId});
        const Json credentials = {{"teacher_code", code}, {"pin", teacherPin}};
        const HttpAnswer answer = HttpClient::send({
            .method = "POST",
            .url = QUrl(*RemoteAccessServer::instance().baseUrl() + "/api/teacher-login"),
            .headers = {{"Content-Type", "application/json"}},
            .body = toJsonBytes(credentials),
            .timeLimit = std::chrono::seconds(30),
        });
        // An answer that is not JSON is replaced by an empty value, so it ends up as an empty
        // token and is removed below.
        tokens.append(textOf(member(tryParseJson(answer.body).value_or(Json()), "token")));
    }
    tokens.removeAll(QString());
    return tokens;
}

// Compares the same polling with and without past calls. A rate of 900/s against a floor of
// 1,200/s is a share of 0.75 and passes, while 700/s is 0.58 and fails. One failed request with
// history also fails the figure. The divisor is kept at 1 or more, so a floor run that got nothing
// through cannot divide by zero.
Figure pollingFigure(const PollingResult& withHistory, const PollingResult& withoutHistory, int clients) {
    const double rateShare = withHistory.requestsPerSecond / std::max(1.0, withoutHistory.requestsPerSecond);
    return {
        .measure = QString("%1 clients polling the open calls: p99, rate").arg(clients),
        .value = QString("%1, %2/s")
                     .arg(milliseconds(withHistory.latencies.p99()))
                     .arg(withHistory.requestsPerSecond, 0, 'f', 0),
        .floor = QString("%1, %2/s")
                     .arg(milliseconds(withoutHistory.latencies.p99()))
                     .arg(withoutHistory.requestsPerSecond, 0, 'f', 0),
        .target = "p99 50 ms, rate 2/3",
        .met = withHistory.latencies.p99() <= 50 && rateShare >= 2.0 / 3 && withHistory.failures == 0,
    };
}

// Uses the iteration count that password records have by default, so that the floor costs what a
// real check costs. The derived key is dropped, as only the time matters. Nanoseconds are divided
// by a million so that fractions of a millisecond survive.
Milliseconds barePbkdf2() {
    QElapsedTimer timer;
    timer.start();
    crypto::pbkdf2("1234", crypto::randomBytes(16), PasswordRecord::defaultIterations);
    return Milliseconds(static_cast<double>(timer.nsecsElapsed()) / 1e6);
}

// Judges a list by its slowest round, since a median would hide a single slow opening. The row
// count is part of the test so that a screen that opened quickly but empty does not pass.
void addListFigures(std::vector<Figure>& figures, const QString& name, const ListTimings& timings) {
    figures.push_back({
        .measure = QString("%1 (%2 rows): open, slowest of %3")
                       .arg(name)
                       .arg(timings.rows)
                       .arg(timings.open.count()),
        .value = milliseconds(timings.open.maximum()),
        .target = "200 ms",
        .met = timings.rows > 0 && timings.open.maximum() <= 200,
    });
    // Without any filter sample the value reads "no filter" and the target counts as not met,
    // because there is no maximum to judge.
    figures.push_back({
        .measure = QString("%1: filter changed and redrawn, slowest").arg(name),
        .value = timings.filter.count() ? milliseconds(timings.filter.maximum()) : "no filter",
        .target = "16 ms",
        .met = timings.filter.count() > 0 && timings.filter.maximum() <= 16,
    });
}

// Cards and names are parallel lists: the same index is the same pupil, so `names` must be at
// least as long as `cardUids`.
std::vector<DeskPupil> cardPupils(const GeneratedSchool& school) {
    std::vector<DeskPupil> pupils;
    for (size_t index = 0; index < school.cardUids.size(); ++index)
        pupils.push_back({.value = school.cardUids[index], .name = school.names[index]});
    return pupils;
}

/// A family's PIN calls its siblings together; these pupils are alone.
std::vector<DeskPupil> pinPupils(const GeneratedSchool& school) {
    std::vector<DeskPupil> pupils;
    // The PINs, names and family marks share one index per pupil, so a pupil is skipped here
    // without shifting the others.
    for (size_t index = 0; index < school.pins.size(); ++index) {
        if (!school.inFamily[index])
            pupils.push_back({.value = school.pins[index], .name = school.names[index]});
    }
    return pupils;
}

// A single missed read fails the figure, because a miss adds no sample and the p99 alone would not
// show it.
Figure cardReadFigure(const QString& when, const DeskReadTimings& timings) {
    return {
        .measure = QString("Enter to the pupil painted, p99 of %1, %2").arg(timings.reads.count()).arg(when),
        .value = milliseconds(timings.reads.p99()),
        .target = "30 ms",
        .met = timings.missed == 0 && timings.reads.count() > 0 && timings.reads.p99() <= 30,
    };
}

// Keeps a reading that could not be taken apart from one of 0 MiB.
QString mebibytes(const std::optional<double>& value) {
    return value ? QString::number(*value, 'f', 1) + " MiB" : QString("not read");
}

// Adds two figures from one run: the level at the late count, with the early reading as its floor,
// and the growth between the two. If the run ended before `lateAt`, the late reading is empty and
// both figures count as not met.
void addMemoryFigures(std::vector<Figure>& figures, const DeskMemory& memory, int earlyAt, int lateAt) {
    figures.push_back({
        .measure =
            QString("Desk's resident memory at call %1 (peak %2)").arg(lateAt).arg(mebibytes(memory.highest)),
        .value = mebibytes(memory.late),
        .floor = QString("%1 at call %2").arg(mebibytes(memory.early)).arg(earlyAt),
        .target = "120 MiB",
        .met = memory.late && *memory.late <= 120,
    });
    // Allocators keep a little of what was freed, and a database page cache fills in steps, so growth
    // within 2 MiB is noise; a leak of even 300 bytes a call would show as 2.6 MiB over 9,000 calls.
    const std::optional<double> growth =
        memory.early && memory.late ? std::optional(*memory.late - *memory.early) : std::nullopt;
    // Only growth is limited: 95.0 MiB early and 96.5 MiB late give 1.5 and pass, and a desk that
    // shrank passes as well. The stored seconds per thousand calls are divided by 1,000 for the
    // label, so 50 is shown as 0.050 s a call.
    figures.push_back({
        .measure = QString("Desk's growth from call %1 to %2, unspoken (%3 reads missed, %4 s a call)")
                       .arg(earlyAt)
                       .arg(lateAt)
                       .arg(memory.missed)
                       .arg(memory.secondsPerThousand / 1000.0, 0, 'f', 3),
        .value = growth ? QString::number(*growth, 'f', 1) + " MiB" : QString("not read"),
        .target = "within 2 MiB",
        .met = growth && *growth <= 2,
    });
}

// Status 0 stands for requests that got no answer at all, so 247 answers of 200 and 3 of 0 are
// shown as "247× 200" and "3× none".
QString answersOf(const ServerLoad& load) {
    QStringList parts;
    for (const auto& [status, count] : load.answers)
        parts.append(
            QString("%1× %2").arg(count).arg(status == 0 ? QString("none") : QString::number(status)));
    return parts.join(", ");
}

/// This build's figure, and the other build's as its floor when there is one.
struct Compared {
    ServerLoad mine;
    // Empty unless --compare-with named a program.
    std::optional<ServerLoad> other;
};

// Adds three figures for one load: memory, the teachers' polls and the load's own answers. Each
// formatter takes any ServerLoad, so value and floor come from the same code and cannot differ in
// form.
void addServerLoadFigures(std::vector<Figure>& figures, const QString& load, const Compared& measured) {
    // Turns the other build's run into the floor text, or leaves the floor blank when there is no
    // other build.
    const auto floorOf = [&](const std::function<QString(const ServerLoad&)>& figure) {
        return measured.other ? figure(*measured.other) + " before the limits" : QString();
    };
    const auto memory = [](const ServerLoad& run) {
        return QString("%1; %2").arg(mebibytes(run.highest), mebibytes(run.after));
    };
    const auto poll = [](const ServerLoad& run) {
        return QString("%1 (%2 failed)")
            .arg(milliseconds(run.polling.latencies.p99()))
            .arg(run.polling.failures);
    };
    const ServerLoad& mine = measured.mine;
    figures.push_back({
        .measure = QString("Call computer under %1: resident memory, peak; 10 s after").arg(load),
        .value = memory(mine),
        .floor = floorOf(memory),
        .target = "120 MiB; 120 MiB",
        .met = mine.started && mine.highest <= 120 && mine.after <= 120,
    });
    // At least one answered poll is required, so that a server which answered none of them does
    // not pass on an empty sample.
    figures.push_back({
        .measure = QString("  the teachers' polls from another address meanwhile: p99"),
        .value = poll(mine),
        .floor = floorOf(poll),
        .target = "1 s",
        .met = mine.started && mine.polling.latencies.count() > 0 && mine.polling.latencies.p99() <= 1000,
    });
    // Carries no target: how the load itself was answered is shown for comparison and not judged.
    figures.push_back({
        .measure = QString("  the load's answers (%1 bytes each), slowest").arg(mine.answerBytes),
        .value = QString("%1; %2").arg(answersOf(mine), milliseconds(mine.loadLatencies.maximum())),
        .floor = floorOf([](const ServerLoad& run) {
            return QString("%1; %2").arg(answersOf(run), milliseconds(run.loadLatencies.maximum()));
        }),
    });
}

// The p99 comes first, then how often each status was answered, with 0 again shown as "none".
QString probeOf(const Probe& probe) {
    QStringList parts;
    for (const auto& [status, count] : probe.answers)
        parts.append(
            QString("%1× %2").arg(count).arg(status == 0 ? QString("none") : QString::number(status)));
    return QString("%1; %2").arg(milliseconds(probe.latencies.p99()), parts.join(", "));
}

/// Whether a well-behaved client was answered under the load as it was without it, within a second.
bool isAnsweredAsAlone(const Probe& probe, const std::optional<Probe>& alone) {
    // Only the status codes are compared, not how often each came, because the number of answers
    // varies with speed. If the client alone got 50 answers of 200, then 40 of 200 under load
    // still match, but a single 429 among them does not.
    const auto statuses = [](const Probe& of) {
        QList<int> keys;
        for (const auto& [status, count] : of.answers)
            keys.append(status);
        return keys;
    };
    // A load measured without a run of the client alone has nothing to match, and only the time
    // limit then applies.
    const bool sameStatuses = !alone || statuses(probe) == statuses(*alone);
    return probe.latencies.count() > 0 && sameStatuses && probe.latencies.p99() <= 1000;
}

// Judges the well-behaved client beside a load. When it was also measured alone, that result
// becomes part of the target text, so the reader sees what the statuses were held against.
void addProbeFigure(std::vector<Figure>& figures, const QString& measure, const Compared& measured) {
    const ServerLoad& mine = measured.mine;
    figures.push_back({
        .measure = measure,
        .value = probeOf(mine.probe),
        .floor = measured.other ? probeOf(measured.other->probe) + " before the limits" : QString(),
        .target = mine.alone ? "as alone (" + probeOf(*mine.alone) + "), p99 1 s" : QString("p99 1 s"),
        .met = mine.started && isAnsweredAsAlone(mine.probe, mine.alone),
    });
}

// Runs the loads one after another, each on this build and then on the other one if given. The
// order matters: the director's account is added only before the reset requests that need it, and
// the pupils' texts are lengthened last, so that the earlier loads meet the school without them.
void addServerLoads(std::vector<Figure>& figures, const Options& options, const QString& benchProgram,
                    const GeneratedSchool& school, const QString& serverAddress) {
    const QString program = QFileInfo(benchProgram).absoluteDir().filePath("tavrin");
    // scripts/bench gives this machine a second address, from which the load comes.
    const QString otherAddress = serverAddress == "192.168.77.11" ? "192.168.77.10" : "192.168.77.11";
    // scripts/bench gives it three more, for loads that come from several addresses and a well-behaved
    // client beside them.
    QStringList others;
    // Leaves out the server's own address, so that no load from several addresses shares one with
    // the server or the teachers' polls.
    for (const char* address :
         {"192.168.77.10", "192.168.77.11", "192.168.77.12", "192.168.77.13", "192.168.77.14"}) {
        if (address != serverAddress)
            others.append(address);
    }
    // With the server at the second of the five addresses, the first, third and fourth send the
    // loads and the fifth is the well-behaved client. The teachers poll from the server's own
    // address, so they never share one with a load.
    const ServerLoadAddresses addresses = {.server = serverAddress,
                                           .load = otherAddress,
                                           .teachers = serverAddress,
                                           .loads = others.mid(0, 3),
                                           .probe = others.value(3)};
    // Takes the measurement as a function of the program's path, so that both builds get identical
    // parameters. They run in turn, never side by side, and so do not compete for the machine.
    const auto onBoth = [&](const std::function<ServerLoad(const QString&)>& measure) {
        Compared compared{.mine = measure(program)};
        if (!options.otherProgram.isEmpty())
            compared.other = measure(options.otherProgram);
        return compared;
    };

    say("flooding the call computer with long logins");
    addServerLoadFigures(
        figures, "250 parallel logins of 1.9 MiB from one address",
        onBoth([&](const QString& which) { return measureLoginFlood(which, school.teacherIds, addresses); }));
    say("sending slow bodies from three addresses");
    // Kept in a variable because two figures are drawn from the same run: the server's state and
    // the fourth address's probe.
    const Compared slowBodies = onBoth([&](const QString& which) {
        return measureSlowBodies(which, school.teacherIds, addresses, std::chrono::seconds(20));
    });
    addServerLoadFigures(figures, "24 bodies sent a byte a second from 3 addresses", slowBodies);
    addProbeFigure(figures, "  a fourth address's sign-ins, calls and hand-overs meanwhile: p99; answers",
                   slowBodies);

    say("posting lists of empty objects from three addresses");
    addServerLoadFigures(
        figures, "120 logins of 1.9 MiB of empty objects from 3 addresses",
        onBoth([&](const QString& which) { return measureArrayFlood(which, school.teacherIds, addresses); }));

    say("flooding the logins from two addresses");
    // The load is given for a fixed time instead of a fixed number of logins, so the number of
    // answers depends on the build measured.
    const Compared loginFloods = onBoth([&](const QString& which) {
        return measureLoginFloods(which, school.teacherIds, addresses, std::chrono::seconds(15));
    });
    addServerLoadFigures(figures, "100 parallel logins from each of 2 addresses, 15 s", loginFloods);
    addProbeFigure(figures, "  a third address's teacher sign-ins meanwhile: p99; answers", loginFloods);

    say("asking for password resets");
    // The empty identifier asks for the school's one director.
    test::addAccount({.username = "mudur", .role = AppRoles::director, .displayName = "Ayşe Demir"},
                     PasswordRecord::derive("Mudur2026sifre"));
    const Compared resets = onBoth(
        [&](const QString& which) { return measureResetRequests(which, school.teacherIds, addresses); });
    const auto stored = [](const ServerLoad& run) {
        return QString("%1 rows; %2").arg(run.rowsAdded).arg(answersOf(run));
    };
    // Judged by the rows the requests left behind, not by their answers. The run must also have
    // started, since a program that never ran would add no rows either.
    figures.push_back({
        .measure = "8,000 anonymous password-reset requests from 3 addresses: rows added; answers",
        .value = stored(resets.mine),
        .floor = resets.other ? stored(*resets.other) + " before the limits" : QString(),
        .target = "none without the support's key",
        .met = resets.mine.started && resets.mine.rowsAdded == 0,
    });

    say("asking for the pupil list with every text at its longest");
    lengthenPupilTexts();
    addServerLoadFigures(
        figures,
        QString("6 clients asking for all %1 pupils, every text at its longest").arg(options.size.pupils),
        onBoth([&](const QString& which) {
            return measureLongLists(which, school.teacherIds, addresses, options.pollingTime);
        }));
}

// Takes the measurements in an order that later steps depend on: floors come before the data that
// would spoil them, and this process's own server is stopped before the desk and the call computer
// run as separate programs. Returns 1 only when the server does not start; a missed target is left
// to the printed figures and does not change the exit code.
int run(const QStringList& arguments) {
    const Options options = optionsFrom(arguments);
    std::vector<Figure> figures;

    say("making the school");
    const GeneratedSchool school = generateSchool(options.size);
    // The founder's session is opened before any screen is made.
    SessionContext::instance().start(addFounder());

    say("starting the server and signing in the teachers");
    if (!RemoteAccessServer::instance().start()) {
        std::fprintf(stderr, "The server did not start: this machine has no private address.\n");
        return 1;
    }
    const QUrl base(*RemoteAccessServer::instance().baseUrl());
    if (options.onlyServerLoads) {
        // Here the server was needed only to learn this machine's address. The loads are aimed at
        // separately started programs, so it is stopped first, and no teacher has to be signed in
        // to it.
        RemoteAccessServer::instance().stop();
        addServerLoads(figures, options, arguments.value(0), school, base.host());
        print(figures);
        return 0;
    }
    const QStringList tokens = signInTeachers(school.teacherIds);

    say("polling without history");
    // Must come before the past calls are added, as nothing takes them out again.
    const PollingResult floorPolling = pollOpenCalls(base.host(), base.port(), tokens, options.pollingTime);
    say("adding the history of past calls");
    addPastCalls(options.size.pastCalls, options.size.pupils);
    // As the call screen does when it starts.
    CallRepository().ensureIndexes();
    say("polling with history");
    const PollingResult polling = pollOpenCalls(base.host(), base.port(), tokens, options.pollingTime);
    figures.push_back(pollingFigure(polling, floorPolling, static_cast<int>(tokens.size())));

    say("reading cards at the call screen");
    const std::vector<DeskPupil> readers = cardPupils(school);
    figures.push_back(cardReadFigure("idle", timeCardReads(readers, options.cardReads)));
    {
        // The polling lives only as long as this block, so the PIN reads that follow are not
        // measured under it.
        BackgroundPolling load(base.host(), base.port(), tokens);
        figures.push_back(cardReadFigure(QString("%1 clients polling").arg(tokens.size()),
                                         timeCardReads(readers, options.cardReads)));
    }
    say("typing PINs at the PIN terminal");
    // A machine's speed may drift over minutes, so the bare hash is timed between the reads it is held
    // against.
    Samples bareHashes;
    // The callback adds one bare hash after each read, so both medians rest on samples spread over
    // the same stretch of time.
    const DeskReadTimings pins =
        timePinReads(pinPupils(school), options.pinReads, [&bareHashes] { bareHashes.add(barePbkdf2()); });
    const double pbkdf2 = bareHashes.median();
    // The limit moves with the machine: with a median hash of 60 ms, a median read of up to 90 ms
    // passes.
    figures.push_back({
        .measure = QString("PIN to the pupil painted, median of %1").arg(pins.reads.count()),
        .value = milliseconds(pins.reads.median()),
        .floor = milliseconds(pbkdf2) + " (one bare PBKDF2)",
        .target = "floor + 30 ms",
        .met = pins.missed == 0 && pins.reads.count() > 0 && pins.reads.median() <= pbkdf2 + 30,
    });

    say("opening the lists");
    addListFigures(figures, "Pupil list",
                   timeListScreen([] { return new StudentListScreen; }, options.listRounds));
    addListFigures(figures, "Attendance",
                   timeListScreen([] { return new AttendanceScreen; }, options.listRounds));
    addListFigures(figures, "Card orders",
                   timeListScreen([] { return new CardOrderCenterScreen; }, options.listRounds));
    addListFigures(figures, "Hand-over pupil lookup",
                   timeListScreen([] { return new StudentDeliveryScreen; }, options.listRounds));
    // The payment module is switched on and saved before its screen is opened. The settings are
    // loaded first so that the other values are written back as they were.
    FinanceSettings finance = FinanceRepository().getSettings();
    finance.isEnabled = true;
    FinanceRepository().saveModuleSettings(finance);
    addListFigures(
        figures, "Payment centre",
        timeListScreen([] { return new FinanceScreen; }, options.listRounds, finance.schoolType.moduleTitle));

    say("starting the program on a new database");
    const WindowStart start = timeWindowStart(arguments.value(0));
    // The floor is an empty window of the same toolkit, so the difference between the two is what
    // the program itself adds.
    figures.push_back({
        .measure = "Start to first window on a new database, median",
        .value = milliseconds(start.program.median()),
        .floor = milliseconds(start.emptyWindow.median()),
        .target = "500 ms",
        .met = start.program.count() > 0 && start.program.median() <= 500,
    });
    say("starting the Windows program under Wine on a new database");
    const WindowStart underWine = timeWindowStartUnderWine(test::sourceFolder() + "/build-windows/Merovia",
                                                           test::sourceFolder() + "/build-windows/build");
    // Without any sample the value reads "not built" and the figure is not met. No time limit is
    // set for Wine.
    figures.push_back({
        .measure = "Start to first window under Wine on a new database, median",
        .value = underWine.program.count() ? milliseconds(underWine.program.median()) : "not built",
        .floor = underWine.emptyWindow.count() ? milliseconds(underWine.emptyWindow.median()) : "not shown",
        .met = underWine.program.count() > 0,
    });

    // `base` holds its own copy of the address, so its host can still be used after the stop.
    RemoteAccessServer::instance().stop();
    say("reading cards to the desk as a process of its own");
    const DeskMemory memory =
        measureDeskMemory(arguments.value(0), school.cardUids, options.memoryEarlyAt, options.memoryLateAt);
    addMemoryFigures(figures, memory, options.memoryEarlyAt, options.memoryLateAt);
    addServerLoads(figures, options, arguments.value(0), school, base.host());

    say("reading cards to the Windows call screen under Wine");
    const DeskReadTimings wineReads = timeCardReadsUnderWine(test::sourceFolder() + "/build-windows/Merovia",
                                                             cardPupils(school), options.cardReads);
    // The floor is the time of one look at the screen, because a read cannot be timed more finely
    // than that. Only completeness is judged: at least one read and none missed.
    figures.push_back({
        .measure =
            QString("Enter to the pupil painted under Wine, p99 of %1, idle").arg(wineReads.reads.count()),
        .value = wineReads.reads.count() ? milliseconds(wineReads.reads.p99()) : "not built",
        .floor = QString("%1 per screen grab").arg(milliseconds(wineReads.grab.median())),
        .met = wineReads.missed == 0 && wineReads.reads.count() > 0,
    });

    print(figures);
    return 0;
}

} // namespace
} // namespace merovia::bench

int main(int argc, char** argv) {
    // Lives until main returns and is then deleted with everything the run has written into it.
    const QTemporaryDir home;
    // Set before the application object exists and before any measurement, so that this process
    // and the programs it starts with its environment share one data root.
    qputenv("MEROVIA_HOME", home.path().toUtf8());
    // Fixes the time zone, so that local times in the generated data do not depend on the machine.
    qputenv("TZ", "Europe/Istanbul");
    QApplication application(argc, argv);
    merovia::ui::AppTheme::apply();
    // The argument list keeps the program's path at index 0, which the steps use to find the
    // programs built beside it.
    return merovia::bench::run(application.arguments());
}
