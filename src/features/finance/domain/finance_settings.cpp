/*
 * Defines the school types and checks the form of IBANs and school years. The stored name of a
 * type is its key, so renaming one makes existing settings fall back to the first entry.
 */
#include "features/finance/domain/finance_settings.h"

namespace merovia {

const std::vector<FinanceSchoolType>& FinanceSchoolType::all() {
    static const std::vector<FinanceSchoolType> types = {
        {"legacy", "Mevcut aidat takibi", "Öğrenci Hesapları"},
        {"publicPreschool", "Resmî okul öncesi", "Katkı Payı"},
        {"publicSchool", "Devlet ilkokulu / ortaokulu / lisesi", "Okul-Aile Birliği"},
        {"privateSchool", "Özel okul", "Öğrenim ve Taksitler"},
    };
    return types;
}

FinanceSchoolType FinanceSchoolType::fromSetting(const OptionalText& name) {
    // A missing setting is looked up as an empty name, matches no type and so gives "legacy".
    const auto type = std::ranges::find(all(), name.value_or(""), &FinanceSchoolType::name);
    return type == all().end() ? all().front() : *type;
}

QString normalizeIban(const QString& typed) {
    // simplified turns tabs and line breaks into plain spaces first, so that removing spaces
    // catches them too.
    return typed.simplified().remove(' ').toUpper();
}

bool isTurkishIban(const QString& iban) {
    return matchesWhole(iban, R"(TR\d{24})");
}

bool hasSchoolYearForm(const QString& text) {
    return matchesWhole(text, R"(\d{4}-\d{4})");
}

bool isSchoolYear(const QString& text) {
    // The form is checked first, so both ends are known to be digits: "2024-2025" passes,
    // "2024-2026" does not.
    return hasSchoolYearForm(text) && text.right(4).toInt() == text.left(4).toInt() + 1;
}

} // namespace merovia
