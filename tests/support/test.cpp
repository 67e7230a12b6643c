/*
 * Gives each test a private installation, clocks that it moves by hand, and waits that keep the
 * event loop turning. The fixture points the process environment at a temporary folder before a
 * database is opened there. Its destructor lets background work end before it closes the services
 * that this work may use. Periods, session and environment belong to the whole process, so each
 * test resets them for the next one.
 */
#include "support/test.h"

#include "base/files.h"
#include "core/logging/runtime_log_service.h"
#include "core/runtime/background.h"
#include "core/runtime/periods.h"
#include "core/security/password_service.h"
#include "core/security/session_context.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "support/school_data.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <mutex>
#include <thread>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << testing::PrintToString(bytes.toStdString());
}

std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

namespace merovia::test {
namespace {

void runPendingEvents() {
    QCoreApplication::processEvents();
    // Objects given to deleteLater wait for control to return to an event loop. A test body has
    // none, so their deletion is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    // The condition is tried before the deadline. One that already holds succeeds even with a
    // limit of zero, and one that comes true during the last sleep still counts.
    for (runPendingEvents(); !condition(); runPendingEvents()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The assertion returns from this function only, so after a timeout the failure is recorded and
// the caller goes on.
void settle() {
    // A result may start more work or post a layout, so go round until a whole turn brings nothing new.
    for (int quietTurns = 0; quietTurns < 3; ++quietTurns)
        ASSERT_TRUE(waitUntil(Background::isIdle, 60s)) << "background work never ended";
}

struct FakeClock::Readings {
    std::mutex mutex;
    Timestamp wallClock;
    Timestamp::Duration elapsed{};
};

FakeClock::FakeClock(const QString& localTime) : readings_(std::make_shared<Readings>()) {
    readings_->wallClock = Timestamp::parse(localTime);
    // Both callbacks share ownership of the readings instead of pointing at this object, so a
    // thread still inside one stays on live memory while the FakeClock is destroyed.
    Clock::replace([readings = readings_] {
        const std::lock_guard lock(readings->mutex);
        return readings->wallClock;
    });
    Clock::replaceElapsed([readings = readings_] {
        const std::lock_guard lock(readings->mutex);
        return readings->elapsed;
    });
}

FakeClock::~FakeClock() {
    Clock::replace({});
    Clock::replaceElapsed({});
}

void FakeClock::advance(Timestamp::Duration span) {
    const std::lock_guard lock(readings_->mutex);
    readings_->wallClock = readings_->wallClock + span;
    readings_->elapsed += span;
}

// Elapsed time stays as it was. After advance(5min) and turnWallClock(-1h) the wall clock reads 55
// minutes before its start, while elapsed reads 5 minutes.
void FakeClock::turnWallClock(Timestamp::Duration shift) {
    const std::lock_guard lock(readings_->mutex);
    readings_->wallClock = readings_->wallClock + shift;
}

SchoolTest::SchoolTest() {
    qputenv("MEROVIA_HOME", path("school").toUtf8());
    qputenv("XDG_DATA_HOME", path("user-data").toUtf8());
    qputenv("HOME", ensureFolder(path("home")).toUtf8());
    qunsetenv("MEROVIA_ROLE");
    // Comes after the variables are set, so that a root remembered from an earlier test in this
    // process is not used again.
    ApplicationPaths::forgetRoot();
}

SchoolTest::~SchoolTest() {
    settle();
    RuntimeLogService::flush();
    DatabaseService::instance().close();
    SessionContext::instance().clear();
    periods() = {};
}

Database& SchoolTest::database() {
    return DatabaseService::instance().database();
}

qint64 SchoolTest::count(const std::string& tableAndCondition) {
    return database().integer("SELECT COUNT(*) FROM " + tableAndCondition).value();
}

AppUser SchoolTest::addUser(const QString& role, const QString& username) {
    // Derived once per process, so all accounts made here share one password record.
    static const PasswordRecord password = PasswordRecord::derive(accountPassword);
    return addAccount({.username = username.isEmpty() ? role.toLower() : username, .role = role}, password);
}

AppUser SchoolTest::signIn(const QString& role) {
    const AppUser user = addUser(role);
    SessionContext::instance().start(user);
    return user;
}

QString SchoolTest::errorLog() {
    RuntimeLogService::flush();
    QString content;
    for (const QFileInfo& file : QDir(ApplicationPaths::logsFolder()).entryInfoList({"uygulama_*.log"}))
        content += QString::fromUtf8(readFile(file.filePath()));
    return content;
}

QStringList SchoolTest::auditTrail() {
    QStringList records;
    database().forEach("SELECT * FROM audit_logs ORDER BY id", {}, [&records](const Row& row) {
        records << QStringList{row.text("action"), row.text("category"), row.text("details"),
                               row.text("actor_username")}
                       .join('|');
    });
    return records;
}

} // namespace merovia::test
