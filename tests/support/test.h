#pragma once

#include "base/clock.h"
#include "base/errors.h"
#include "core/security/app_user.h"
#include "data/database/database.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <ostream>

// How Qt's texts appear in a failed expectation.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
std::ostream& operator<<(std::ostream& out, const QString& text);

namespace merovia::test {

/// Matches a QString that holds this text.
MATCHER_P(Holds, part, "holds \"" + QString(part).toStdString() + "\"") {
    return QString(arg).contains(part);
}

/// The message of the `Exception` that `action` throws, or a text saying that it threw nothing.
template <typename Exception = Error, typename Action>
QString messageOf(Action action) {
    try {
        action();
    } catch (const Exception& error) {
        return QString::fromUtf8(error.what());
    }
    return "(nothing was thrown)";
}

/// Runs the event loop until the condition holds; false when it still does not after `limit`.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s);

/// Runs the event loop until all background work has ended and its results are handed over.
void settle();

/// Stops the program's clocks, the wall clock at a local time, for as long as it lives.
class FakeClock {
public:
    explicit FakeClock(const QString& localTime = "2026-03-09T14:05:00");
    ~FakeClock();

    /// Lets time pass: both clocks move on.
    void advance(Timestamp::Duration span);

    /// Sets the wall clock forward or back, as a time sync or a corrected zone does. No time passes.
    void turnWallClock(Timestamp::Duration shift);

private:
    struct Readings;
    std::shared_ptr<Readings> readings_;
};

/// A test in an installation of its own: an empty data root and secret store, and nobody signed in.
class SchoolTest : public testing::Test {
protected:
    SchoolTest();
    ~SchoolTest() override;

    static Database& database();

    /// The number of rows of a table, which may be followed by a WHERE clause.
    static qint64 count(const std::string& tableAndCondition);

    /// A path inside this test's temporary folder.
    QString path(const QString& name) const { return folder_.filePath(name); }

    /// Stores an account with `accountPassword`. Its user name is the role in lower case unless one is given.
    static AppUser addUser(const QString& role, const QString& username = {});

    /// Stores such an account and starts the window's session with it.
    static AppUser signIn(const QString& role = AppRoles::director);

    /// Everything in the error log.
    static QString errorLog();

    /// Each audit record as "action|category|details|actor", oldest first.
    static QStringList auditTrail();

    static constexpr const char* accountPassword = "Okul2026sifre";

private:
    QTemporaryDir folder_;
};

} // namespace merovia::test
