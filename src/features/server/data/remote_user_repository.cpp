#include "features/server/data/remote_user_repository.h"

#include "base/clock.h"
#include "base/crypto.h"
#include "core/security/password_service.h"
#include "features/server/domain/remote_user.h"

namespace merovia {
namespace {

constexpr int failuresThatLock = 5;
constexpr auto lockLength = 600s;

const std::string fromActiveTeachers = " FROM staff_members WHERE staff_type = 'OGRETMEN' AND is_active = 1";

struct TeacherLogin {
    Id id;
    QString firstName;
    QString lastName;
    QString code;
    TeacherPinRecord pin;
    qint64 failureCount;
    std::optional<Timestamp> lockedUntil;

    static TeacherLogin fromRow(const Row& row) {
        return {
            .id = row.integer("id"),
            .firstName = row.text("first_name"),
            .lastName = row.text("last_name"),
            .code = row.text("remote_login_code"),
            .pin = TeacherPinRecord::fromRow(row, "remote_pin"),
            .failureCount = row.integer("remote_failed_login_count"),
            .lockedUntil = row.optionalTime("remote_locked_until"),
        };
    }

    /// Changes whenever the code or the PIN is set anew, even to the same PIN, whose salt is new then.
    QString credential() const {
        const QString record =
            QStringList{code, pin.hash, pin.salt, QString::number(pin.iterations)}.join('|');
        return crypto::sha256Hex(record.toUtf8());
    }
};

/// Stores the attempt as a failure before its PIN is checked, so that guesses sent side by side meet the lock
/// as guesses sent in turn do. Answers the teacher as before the attempt.
std::optional<TeacherLogin> countAttempt(Database& database, const QString& code, const Timestamp& now) {
    return database.transaction([&] {
        auto teacher = database.queryOne("SELECT *" + fromActiveTeachers + " AND remote_login_code = ?",
                                         {code}, TeacherLogin::fromRow);
        if (teacher) {
            const qint64 failureCount = teacher->failureCount + 1;
            SqlColumns columns = {{"remote_failed_login_count", failureCount}, {"updated_at", now}};
            if (failureCount >= failuresThatLock)
                columns.push_back({"remote_locked_until", now + lockLength});
            database.update("staff_members", columns, "id = ?", {teacher->id});
        }
        return teacher;
    });
}

} // namespace

std::optional<RemoteSignIn> RemoteUserRepository::signInTeacher(const QString& code, const QString& pin) {
    const Timestamp now = Clock::now();
    const std::optional<TeacherLogin> teacher = countAttempt(database(), code, now);
    // An unknown code is checked against the stand-in, so that the refusal takes as long as a wrong PIN's.
    const bool isRightPin =
        TeacherPinService::verify(teacher ? teacher->pin : PasswordRecord::standIn(), pin);
    if (!teacher || teacher->lockedUntil > now || !isRightPin)
        return std::nullopt;

    database().update("staff_members",
                      {{"remote_failed_login_count", 0}, {"remote_locked_until", std::nullopt}}, "id = ?",
                      {teacher->id});
    return RemoteSignIn{teacherUser(teacher->id, teacher->firstName, teacher->lastName),
                        teacher->credential()};
}

bool RemoteUserRepository::isStillValid(const RemoteSignIn& signIn) {
    const AppUser& user = signIn.user;
    if (isTeacherSession(user)) {
        const auto teacher = database().queryOne("SELECT *" + fromActiveTeachers + " AND id = ?", {-user.id},
                                                 TeacherLogin::fromRow);
        return teacher && teacher->credential() == signIn.credential;
    }

    const auto live =
        database().queryOne("SELECT * FROM app_users WHERE id = ?", {user.id}, AppUser::fromRow);
    return live && live->isActive && !live->mustChangePassword && live->role == user.role &&
           live->passwordChangedAt == user.passwordChangedAt;
}

} // namespace merovia
