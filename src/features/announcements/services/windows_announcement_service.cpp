/*
 * Speaks a sentence by running an external speech program and reports success as a bool. An
 * announcement first waits for its turn in the queue, then settles its settings, builds the
 * command and runs it on a pool thread while the caller waits up to a limit. Failures below are
 * thrown as exceptions, and speak turns them into a log entry and false. Calls block, so they
 * belong on a background thread.
 */
#include "features/announcements/services/windows_announcement_service.h"

#include "core/logging/runtime_log_service.h"
#include "core/runtime/periods.h"
#include "features/announcements/data/announcement_settings_repository.h"
#include "features/announcements/domain/announcement_phrase_builder.h"

#include <QProcess>
#include <QThreadPool>

#include <condition_variable>
#include <future>
#include <mutex>

namespace merovia {
namespace {

/// Speech programs run here, not on the thread that waits for them: a speech that outlasts its limit is left
/// to finish by itself while the next one starts.
QThreadPool& speakers() {
    // Never destroyed, as a speech that is still talking at the end would otherwise hold the process.
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool;
        // Leaves room for speeches that have outlasted their limit. With four still running, a
        // fifth waits in the pool, and that wait counts against its own limit.
        created->setMaxThreadCount(4);
        created->setExpiryTimeout(10'000);
        return created;
    }();
    return *pool;
}

struct SpeechOutcome {
    bool started = false;
    QString startProblem;
    int exitCode = 0;
    bool crashed = false;
    QByteArray output;
};

// Blocks until the program ends, with no limit of its own; speakWith does the limiting. The
// process is created, used and destroyed on this one thread.
SpeechOutcome runToEnd(const os::SpeechCommand& command) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Splits at the first equals sign only, so "A=b=c" sets A to "b=c".
    for (const QString& variable : command.environment)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    process.setProcessEnvironment(environment);
    if (command.completionMark.isEmpty())
        process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(command.program, command.arguments);
    if (!process.waitForStarted(-1))
        return {.startProblem = process.errorString()};
    process.write(command.input);
    // Tells the program that its input is complete; one that reads to the end of its input would
    // otherwise wait forever, and so would the next line.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    // Without a completion mark the output went to the null device, and there is nothing to read.
    const bool readsOutput = !command.completionMark.isEmpty();
    return {.started = true,
            .exitCode = process.exitCode(),
            .crashed = process.exitStatus() != QProcess::NormalExit,
            .output = readsOutput ? process.readAllStandardOutput() : QByteArray()};
}

/// Throws when the program cannot start, fails, or outlasts `limit`.
void speakWith(const os::SpeechCommand& command, std::chrono::milliseconds limit) {
    // Shared because the task may outlive this call: after a timeout the pool thread still sets
    // its result, which nobody reads. It also makes the lambda copyable, as the pool requires.
    auto promise = std::make_shared<std::promise<SpeechOutcome>>();
    std::future<SpeechOutcome> outcome = promise->get_future();
    speakers().start([command, promise] { promise->set_value(runToEnd(command)); });
    // Giving up does not stop the program. The future comes from a promise, so its destructor does
    // not wait for the speech either.
    if (outcome.wait_for(limit) == std::future_status::timeout) {
        throw TimeoutError(QString("%1 %2 saniye içinde konuşmayı bitirmedi.")
                               .arg(command.engineName)
                               .arg(static_cast<double>(limit.count()) / 1000));
    }
    const SpeechOutcome result = outcome.get();
    // Checked first, because exit code and crash flag hold mere defaults when the program never
    // started.
    if (!result.started)
        throw StateError(command.engineName + " başlatılamadı: " + result.startProblem);
    if (result.crashed)
        throw StateError(command.engineName + " beklenmedik biçimde kapandı.");
    if (result.exitCode != 0)
        throw StateError(command.engineName + " çıkış kodu: " + QString::number(result.exitCode));
    // An exit code of 0 does not prove that the script ran, so a command with a completion mark
    // must also have printed it.
    if (!command.completionMark.isEmpty() && !result.output.contains(command.completionMark))
        throw StateError(command.engineName + " konuşma betiğini çalıştırmadı.");
}

} // namespace

/// Hands out turns in the order of asking, which a mutex alone does not promise.
class WindowsAnnouncementService::Queue {
public:
    // Holds a place in the queue from construction to destruction, so the turn passes on even when
    // the speech throws.
    class Turn {
    public:
        explicit Turn(Queue& queue) : queue_(queue) {
            std::unique_lock lock(queue_.mutex_);
            ticket_ = queue_.nextTicket_++;
            // Callers with tickets 0, 1 and 2 go in that order: ticket 1 sleeps until serving_ is
            // 1. The mutex is free while waiting and after the constructor, so others can take
            // tickets during a speech.
            queue_.changed_.wait(lock, [this] { return queue_.serving_ == ticket_; });
        }

        ~Turn() {
            {
                const std::lock_guard lock(queue_.mutex_);
                ++queue_.serving_;
            }
            // Wakes all waiters, since each waits for a different ticket and waking a single one
            // could reach the wrong caller.
            queue_.changed_.notify_all();
        }

        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        Queue& queue_;
        quint64 ticket_ = 0;
    };

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    quint64 nextTicket_ = 0;
    quint64 serving_ = 0;
};

// The queue is held by a shared pointer, so copies of a service take turns with each other, while
// services built separately do not.
WindowsAnnouncementService::WindowsAnnouncementService(CommandBuilder buildCommand)
    : buildCommand_(std::move(buildCommand)), queue_(std::make_shared<Queue>()) {}

bool WindowsAnnouncementService::announceStudent(const Student& student) const {
    return announceText(AnnouncementPhraseBuilder::forStudent(student));
}

bool WindowsAnnouncementService::announceTest(const AnnouncementSettings& settings) const {
    return announceText(testSentence, settings);
}

bool WindowsAnnouncementService::announceText(
    const QString& text, const std::optional<AnnouncementSettings>& settingsOverride) const {
    // Needs its name: an unnamed Turn would end at once and let speeches overlap.
    const Queue::Turn turn(*queue_);
    return speak(text, settingsOverride);
}

bool WindowsAnnouncementService::speak(const QString& text,
                                       const std::optional<AnnouncementSettings>& settingsOverride) const {
    try {
        // Read after the turn has come, so a waiting call uses the settings saved by then. An
        // override skips the database and is clamped as well.
        const AnnouncementSettings settings =
            (settingsOverride ? *settingsOverride : AnnouncementSettingsRepository().load()).clamped();
        // False without a log entry, as being switched off or having nothing to say is no failure.
        if (!settings.enabled || text.trimmed().isEmpty())
            return false;
        speakWith(buildCommand_({.text = text,
                                 .volume = settings.volume,
                                 .rate = settings.rate,
                                 .repeatCount = settings.repeatCount,
                                 .repeatPause = periods().speechRepeatPause}),
                  periods().speechLimit);
        return true;
    } catch (...) {
        // The text names a pupil, so it stays out of the record.
        RuntimeLogService::writeError("SESLI_ANONS", Failure::current(),
                                      "AnonsBasarisiz=true; MetinLoglanmadi=true");
        return false;
    }
}

} // namespace merovia
