/*
 * Reads the stored codes once into a set, then walks a counter upwards past them, so each search
 * resumes where the last one ended.
 */
#include "data/database/teacher_login_codes.h"

namespace merovia {

TeacherLoginCodes::TeacherLoginCodes(Database& database) {
    database.forEach("SELECT remote_login_code FROM staff_members WHERE remote_login_code IS NOT NULL", {},
                     [this](const Row& row) { taken_.insert(row.text("remote_login_code")); });
}

QString TeacherLoginCodes::takeNext() {
    while (taken_.contains(QString::number(candidate_)))
        ++candidate_;
    if (candidate_ > 9999)
        throw StateError("Dört haneli öğretmen giriş kodu kalmadı.");
    // With 1000 and 1001 stored, this returns 1002 and the next search starts at 1003.
    return QString::number(candidate_++);
}

} // namespace merovia
