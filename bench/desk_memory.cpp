/*
 * Types card numbers into a separately started desk process through xdotool and samples that
 * process's resident memory as the calls add up. The two processes meet only in the database: a
 * read counts once a call with a higher id appears there, and that call is then marked delivered
 * before the next card is typed. Memory figures must be taken while the desk still runs, so the
 * process is stopped last.
 */
#include "bench/desk_memory.h"

#include "bench/measures.h"

#include "data/database/database_service.h"
#include "features/announcements/data/announcement_settings_repository.h"
#include "features/calls/data/call_repository.h"
#include "features/calls/domain/call_status.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace merovia::bench {
namespace {

Database& database() {
    return DatabaseService::instance().database();
}

// Waits at most 5 s and returns whatever was printed by then, so a program that cannot start gives
// an empty string.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

/// The desk's window once it is shown, given the keyboard focus.
QString focusDesk(QProcess& desk) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30'000 && desk.state() == QProcess::Running) {
        // One window id is expected per line. Splitting empty output still gives one empty
        // element, so the loop goes on until a visible window is found.
        const QString window =
            run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(desk.processId())})
                .split('\n')
                .value(0);
        if (!window.isEmpty()) {
            run("xdotool", {"windowfocus", "--sync", window});
            return window;
        }
        QThread::msleep(20);
    }
    return {};
}

// An empty table or a failed query counts as 0, below any id the desk will add.
qint64 newestCall() {
    return database().integer("SELECT COALESCE(MAX(id), 0) FROM calls").value_or(0);
}

/// Waits for a call newer than `after`, up to `limit`.
std::optional<qint64> awaitCall(qint64 after, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limit.count()) {
        if (const qint64 newest = newestCall(); newest > after)
            return newest;
        QThread::usleep(500);
    }
    return std::nullopt;
}

} // namespace

DeskMemory measureDeskMemory(const QString& benchProgram, const std::vector<QString>& cards, int earlyAt,
                             int lateAt) {
    DeskMemory memory;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || cards.empty())
        return memory;
    // Cards come here far faster than anyone can speak, and the desk keeps every announcement that waits for
    // its turn: spoken, their queue would be measured instead of the desk.
    AnnouncementSettings announcements = AnnouncementSettingsRepository().load();
    announcements.enabled = false;
    AnnouncementSettingsRepository().save(announcements);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited platform such as offscreen would leave the desk without an X window for xdotool
    // to find.
    environment.remove("QT_QPA_PLATFORM");
    QProcess desk;
    desk.setProcessEnvironment(environment);
    desk.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    desk.start(QFileInfo(benchProgram).absoluteDir().filePath("tavrin"), {"--unit"});
    if (!desk.waitForStarted() || focusDesk(desk).isEmpty()) {
        std::fprintf(stderr, "The desk did not show its window.\n");
        stopProcess(desk);
        return memory;
    }
    // Let the start-up's own work end before the first card.
    QThread::msleep(1500);

    QElapsedTimer timer;
    timer.start();
    qint64 lastCall = newestCall();
    // The attempt number also advances on a miss, so the next card is tried instead of the same
    // one again.
    for (size_t attempt = 0; memory.reads < lateAt && desk.state() == QProcess::Running; ++attempt) {
        const QString& card = cards[attempt % cards.size()];
        // As a reader types: a key every few milliseconds, then Enter.
        QStringList keys = {"key", "--delay", "2"};
        for (const QChar character : card)
            keys.append(QString(character));
        keys.append("Return");
        run("xdotool", keys);
        const std::optional<qint64> call = awaitCall(lastCall, std::chrono::seconds(3));
        if (!call) {
            ++memory.missed;
            // The allowance grows with success: with no reads the 101st miss ends the run, with
            // 1,000 reads the 201st.
            if (memory.missed > 100 + memory.reads / 10)
                break;
            continue;
        }
        lastCall = *call;
        CallRepository().updateCallStatus(*call, CallStatus::delivered);
        ++memory.reads;
        if (memory.reads == earlyAt)
            memory.early = processMebibytes(desk.processId(), "VmRSS");
        if (memory.reads % 1000 == 0)
            std::fprintf(stderr, "  %d calls, %.1f MiB\n", memory.reads,
                         processMebibytes(desk.processId(), "VmRSS").value_or(0));
    }
    if (memory.reads == lateAt)
        memory.late = processMebibytes(desk.processId(), "VmRSS");
    // VmHWM is the kernel's own peak, so it also catches rises between the samples.
    memory.highest = processMebibytes(desk.processId(), "VmHWM");
    // Milliseconds per call equal seconds per thousand calls: 50,000 ms over 1,000 reads give 50.
    // The time of missed cards is included, and the lower bound of 1 prevents a division by zero.
    memory.secondsPerThousand = static_cast<double>(timer.elapsed()) / std::max(1, memory.reads);
    stopProcess(desk);
    return memory;
}

} // namespace merovia::bench
