#pragma once

#include "features/students/domain/student.h"

namespace merovia {

/// The Turkish sentence that calls a pupil to the desk. It holds class, branch, name and unit only: never a
/// PIN, a card, a phone number or a special-status note.
class AnnouncementPhraseBuilder {
public:
    /// As in "5. sınıf A şubesi öğrencisi Ali Yılmaz, birinci çağrı birimine bekleniyorsunuz."
    static QString forStudent(const Student& student);

    /// How a class name is spoken: "5" as "5. sınıf", "ANA" as "Ana sınıfı"; empty for no class.
    static QString classLabel(const OptionalText& className);

    /// Where the pupil is awaited, from the pupil's target unit.
    static QString unitPhrase(const QString& targetUnit);
};

} // namespace merovia
