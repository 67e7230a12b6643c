/*
 * Builds the spoken sentence from class, branch, name and target unit, leaving out the parts that
 * are empty.
 */
#include "features/announcements/domain/announcement_phrase_builder.h"

#include "base/text.h"

namespace merovia {

QString AnnouncementPhraseBuilder::classLabel(const OptionalText& className) {
    const QString trimmed = className.value_or("").trimmed();
    if (trimmed.isEmpty())
        return {};
    // Plain Unicode case mapping on purpose: a typed "ANA" is the nursery class, whatever the keyboard.
    const QString lower = trimmed.toLower();
    if (lower == "ana" || lower == "anasınıfı" || lower == "ana sınıfı")
        return "Ana sınıfı";
    // The name already says "sınıf", so only its first letter is raised: "hazırlık sınıfı" becomes
    // "Hazırlık sınıfı".
    if (lower.contains("sınıf"))
        return trimmed.left(1).toUpper() + trimmed.mid(1);
    // Both "5" and "5." end as "5. sınıf", without a doubled dot.
    if (matchesWhole(trimmed, "[0-9]+\\.?"))
        return digitsOf(trimmed) + ". sınıf";
    return trimmed + " sınıfı";
}

QString AnnouncementPhraseBuilder::unitPhrase(const QString& targetUnit) {
    if (targetUnit == "BIRIM_1")
        return "birinci çağrı birimine";
    if (targetUnit == "BIRIM_2")
        return "ikinci çağrı birimine";
    // Any other value, an empty one included, means the exit unit.
    return "çıkış birimine";
}

QString AnnouncementPhraseBuilder::forStudent(const Student& student) {
    const QString branch = student.branchName.value_or("").trimmed().toUpper();
    QStringList parts;
    if (const QString label = classLabel(student.className); !label.isEmpty())
        parts << label;
    if (!branch.isEmpty())
        parts << branch + " şubesi";
    // Class "5" and branch " a " give "5. sınıf A şubesi"; with neither, the sentence starts with
    // the name.
    const QString group = parts.join(' ');
    const QString subject = group.isEmpty() ? student.fullName() : group + " öğrencisi " + student.fullName();
    return subject + ", " + unitPhrase(student.targetUnit) + " bekleniyorsunuz.";
}

} // namespace merovia
