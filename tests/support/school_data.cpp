/*
 * Stores test rows by inserting directly into the tables of the one database that DatabaseService
 * holds. The ids tie the calls together: a teacher's id goes into a class, a class's into a pupil,
 * and a pupil's into a call, so tests build their data in that order. Accounts and pupils are read
 * back after the insert and returned as records, while the other inserts answer just the new id.
 * Drawing a portrait is apart from this and touches nothing but an image file.
 */
#include "support/school_data.h"

#include "base/clock.h"
#include "base/errors.h"
#include "core/format/card_uid.h"
#include "data/database/database_service.h"
#include "data/database/teacher_login_codes.h"
#include "features/students/data/student_pin_service.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace merovia::test {
namespace {

Database& database() {
    return DatabaseService::instance().database();
}

// Counts on from the highest row id, not from the school numbers already stored. With no pupils
// MAX(id) is NULL, which gives 101; with a highest id of 4 the answer is 105.
QString nextSchoolNo() {
    return QString::number(101 + database().integer("SELECT MAX(id) FROM students").value_or(0));
}

// Needs the pupil's row to exist, since the credential refers to it by id. The lookup hash serves
// to find a row by PIN, and the salted verifier to confirm it; both come from the same
// createCredential() call and must be stored together.
void addPin(Id studentId, const QString& pin) {
    const PinCredential credential = StudentPinService::createCredential(pin);
    const SqlColumns columns = {
        {"student_id", studentId},
        {"pin_lookup_hash", credential.key.lookupHash()},
        {"pin_verify_hash", credential.verifier.hash},
        {"pin_salt", credential.verifier.salt},
        {"updated_at", Clock::now()},
    };
    database().insert("student_pin_credentials", columns);
}

} // namespace

AppUser addAccount(const AccountData& account, const PasswordRecord& password) {
    // One reading of the clock serves all three columns, so a new account's times are exactly
    // equal.
    const Timestamp now = Clock::now();
    const Id id = database().insert("app_users", {
                                                     {"username", account.username},
                                                     {"display_name", account.displayName},
                                                     {"role", account.role},
                                                     {"password_hash", password.hash},
                                                     {"password_salt", password.salt},
                                                     {"password_changed_at", now},
                                                     {"created_at", now},
                                                     {"updated_at", now},
                                                 });
    // Reading the row back gives the caller the new id and the values of columns that the insert
    // did not name.
    return database().queryOne("SELECT * FROM app_users WHERE id = ?", {id}, AppUser::fromRow).value();
}

Id addTeacher(const TeacherData& teacher) {
    // Not const, because the PIN columns may be added below. A code is taken from
    // TeacherLoginCodes just when the test gave none.
    SqlColumns columns = {
        {"staff_type", "OGRETMEN"},
        {"first_name", teacher.firstName},
        {"last_name", teacher.lastName},
        {"title", "Sınıf Öğretmeni"},
        {"remote_login_code",
         teacher.loginCode ? *teacher.loginCode : TeacherLoginCodes(database()).takeNext()},
        {"is_active", teacher.isActive},
        {"created_at", Clock::now()},
        {"updated_at", Clock::now()},
    };
    // Hash, salt and iteration count belong to one record and go in together. Without a PIN the
    // three columns are left out of the insert altogether.
    if (teacher.pin) {
        const TeacherPinRecord record = TeacherPinService::createRecord(*teacher.pin);
        columns.push_back({"remote_pin_hash", record.hash});
        columns.push_back({"remote_pin_salt", record.salt});
        columns.push_back({"remote_pin_iterations", record.iterations});
    }
    return database().insert("staff_members", columns);
}

Id addClass(const ClassData& schoolClass) {
    // The two times are separate readings of the clock, so a test should not count on their being
    // equal.
    const SqlColumns columns = {
        {"level", schoolClass.level},
        {"branch", schoolClass.branch},
        {"primary_teacher_id", schoolClass.teacherId},
        {"is_active", schoolClass.isActive},
        {"created_at", Clock::now()},
        {"updated_at", Clock::now()},
    };
    return database().insert("school_classes", columns);
}

Student addStudent(const StudentData& student) {
    // The level and branch are read from the class's row at this moment, so the class must be
    // stored before its pupils.
    const Student record = {
        .schoolNo = student.schoolNo ? *student.schoolNo : nextSchoolNo(),
        .firstName = student.firstName,
        .lastName = student.lastName,
        .classId = student.classId,
        .className = database().text("SELECT level FROM school_classes WHERE id = ?", {student.classId}),
        .branchName = database().text("SELECT branch FROM school_classes WHERE id = ?", {student.classId}),
        .photoPath = student.photoPath,
        .guardianName = student.guardianName,
        .guardianPhone = student.guardianPhone,
        .siblingGroup = student.familyCode,
        .specialStatusColor = student.specialStatusColor,
        .specialStatusNote = student.specialStatusNote,
        .isActive = student.isActive,
        .createdAt = Clock::now(),
        .updatedAt = Clock::now(),
    };
    // The pupil goes in first, because the PIN and the card rows carry its id.
    const Id id = database().insert("students", record.toColumns());
    if (student.pin)
        addPin(id, *student.pin);
    // The UID is normalized before it is stored, so a lookup must use the normalized form too,
    // whatever spelling the test passed in.
    if (student.cardUid) {
        const SqlColumns card = {
            {"student_id", id},
            {"card_uid", normalizeCardUid(*student.cardUid)},
            {"created_at", Clock::now()},
        };
        database().insert("cards", card);
    }
    return database().queryOne("SELECT * FROM students WHERE id = ?", {id}, Student::fromRow).value();
}

// Both ends belong to the range, and nothing is stored when `first` is greater than `last`.
// takePins(1000, 1002) adds three pupils with the school numbers 91000, 91001 and 91002. PINs are
// written without leading zeros: 5 stands for "5", not "0005".
void takePins(int first, int last) {
    // The pepper is made, with its settings, before the transaction.
    StudentPinService::createLookupKey("1000");
    // One transaction around the whole range saves a commit for each insert, which matters when
    // thousands of PINs are taken.
    database().transaction([&] {
        for (int pin = first; pin <= last; ++pin) {
            const Student student = {.schoolNo = QString("9%1").arg(pin),
                                     .firstName = "Ada",
                                     .lastName = "Kaya",
                                     .createdAt = Clock::now(),
                                     .updatedAt = Clock::now()};
            // The lookup hash is the real one for this PIN, so a search finds the row. The
            // verifier and salt are constant filler, which spares the work of createCredential()
            // for each PIN.
            const SqlColumns credential = {
                {"student_id", database().insert("students", student.toColumns())},
                {"pin_lookup_hash", StudentPinService::createLookupKey(QString::number(pin)).lookupHash()},
                {"pin_verify_hash", QByteArray(32, 0).toBase64()},
                {"pin_salt", QByteArray(16, 0).toBase64()},
                {"updated_at", Clock::now()},
            };
            // On a conflict, such as a PIN that already has an owner, the existing credential
            // stays as it is. The pupil inserted just above remains, without a credential.
            database().insert("student_pin_credentials", credential, Database::OnConflict::Ignore);
        }
    });
}

// The call counts as displayed at the very moment it was created. Unlike addStudent(), this stores
// the card UID as given, so a test that compares the two should pass the normalized form.
Id addCall(Id studentId, const CallData& call) {
    const Timestamp createdAt = call.createdAt.value_or(Clock::now());
    const SqlColumns columns = {
        {"student_id", studentId},
        {"card_uid", call.cardUid},
        {"target_unit", Student::defaultTargetUnit},
        {"status", call.status},
        {"photo_path", call.photoPath},
        {"photo_status", call.photoStatus},
        {"created_at", createdAt},
        {"displayed_at", createdAt},
    };
    return database().insert("calls", columns);
}

// Paints from back to front on a 600 by 760 canvas; each shape covers what lies beneath it, so the
// order of the steps shapes the picture.
QString drawPortrait(const QString& path, const QColor& shirt, const QColor& hair) {
    QImage image(600, 760, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 760);
    sky.setColorAt(0, QColor(0xCF, 0xE3, 0xF5));
    sky.setColorAt(1, QColor(0x8F, 0xB5, 0xD9));
    // A new QImage of this size has undefined pixels; filling the whole rectangle gives each of
    // them a value.
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shirt);
    // The ellipse reaches down to y = 940, past the lower edge at 760, so only its upper part
    // shows, as shoulders.
    painter.drawEllipse(QRect(90, 520, 420, 420));
    painter.setBrush(QColor(0xE8, 0xB9, 0x94));
    // The neck spans y = 430 to 540 and so overlaps both the face, which ends at 470, and the
    // shirt, which begins at 520, leaving no gap.
    painter.drawRect(QRect(255, 430, 90, 110));
    painter.drawEllipse(QRect(175, 170, 250, 300));
    painter.setBrush(hair);
    QPainterPath hairline;
    // Two curves between the same end points enclose a crescent: in the middle the outer one rises
    // to about y = 158, just above the top of the face at 170, and the inner one to about 233.
    hairline.moveTo(170, 300);
    hairline.cubicTo(150, 110, 450, 110, 430, 300);
    hairline.cubicTo(400, 210, 220, 210, 170, 300);
    painter.drawPath(hairline);
    painter.setBrush(QColor(0x2B, 0x1B, 0x12));
    painter.drawEllipse(QRect(235, 300, 26, 30));
    painter.drawEllipse(QRect(340, 300, 26, 30));
    painter.setPen(QPen(QColor(0xA0, 0x4A, 0x3A), 7, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. From 200°
    // over 140° the arc passes the bottom at 270° and ends at 340°, a smile.
    painter.drawArc(QRect(255, 340, 90, 60), 200 * 16, 140 * 16);
    painter.end();
    // save() reports failure, for instance a folder that does not exist, only through its result,
    // so it is turned into an exception here.
    if (!image.save(path, "JPG", 90))
        throw StateError("The portrait could not be saved: " + path);
    return path;
}

} // namespace merovia::test
