#pragma once

#include "core/security/app_user.h"
#include "core/security/password_service.h"
#include "features/students/domain/student.h"

#include <QColor>

/// Rows that tests of every feature need, stored directly: no right is checked and nothing is audited.
namespace merovia::test {

struct AccountData {
    QString username;
    QString role;
    QString displayName = "Ayşe Yıldırım";
};

/// Stores a management account with that password and answers the stored record.
AppUser addAccount(const AccountData& account, const PasswordRecord& password);

struct TeacherData {
    QString firstName = "Selin";
    QString lastName = "Aydın";
    OptionalText loginCode; ///< the first free one when not given
    OptionalText pin = "2468";
    bool isActive = true;
};

Id addTeacher(const TeacherData& teacher = {});

struct ClassData {
    QString level = "3";
    QString branch = "A";
    std::optional<Id> teacherId;
    bool isActive = true;
};

Id addClass(const ClassData& schoolClass = {});

struct StudentData {
    QString firstName = "Elif";
    QString lastName = "Yılmaz";
    OptionalText schoolNo; ///< 101, 102 and so on when not given; an empty text stores NULL
    std::optional<Id> classId;
    OptionalText pin;
    OptionalText cardUid;
    OptionalText familyCode;
    QString specialStatusColor = StudentSpecialColors::none;
    OptionalText specialStatusNote;
    OptionalText photoPath;
    OptionalText guardianName = "Zeynep Yılmaz";
    OptionalText guardianPhone = "+905320000000";
    bool isActive = true;
};

/// Stores a pupil, without a card order, and answers the stored record.
Student addStudent(const StudentData& student = {});

/// Gives every free PIN from `first` to `last` to a pupil of its own, quickly: the credentials can be found
/// and count as taken, but no PIN matches their verifiers.
void takePins(int first, int last);

struct CallData {
    QString status = "EKRANDA_GOSTERILDI";
    std::optional<Timestamp> createdAt; ///< now when not given
    QString cardUid = "04A1B2C3";
    OptionalText photoPath;
    QString photoStatus = "BEKLIYOR";
};

/// Draws a child's portrait, standing in for a pupil's photo, as a JPEG at that path, and answers the path.
QString drawPortrait(const QString& path, const QColor& shirt, const QColor& hair = QColor(0x4A, 0x2E, 0x1E));

/// Stores a call, without an event.
Id addCall(Id studentId, const CallData& call = {});

} // namespace merovia::test
