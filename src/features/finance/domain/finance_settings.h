#pragma once

#include "base/text.h"
#include "base/vocabulary.h"

namespace merovia {

/// The kind of institution. A public school keeps its association's ledger in place of fee accounts; the
/// others differ only in their texts.
struct FinanceSchoolType {
    QString name; ///< as the setting stores it
    QString label;
    QString moduleTitle;

    static const std::vector<FinanceSchoolType>& all();

    /// The type of exactly that name, else the first.
    static FinanceSchoolType fromSetting(const OptionalText& name);

    bool isPublicSchool() const { return name == "publicSchool"; }
};

/// Where guardians transfer the fees to.
struct BankDetails {
    QString accountHolder;
    QString iban;
};

/// What the payment centre's settings page edits.
struct FinanceSettings {
    bool isEnabled = false;
    QString schoolYear;
    BankDetails bank;
    FinanceSchoolType schoolType = FinanceSchoolType::all().front();
};

/// Without white space, in upper case.
QString normalizeIban(const QString& typed);

/// "TR" and 24 digits.
bool isTurkishIban(const QString& iban);

/// Four digits, a dash and four digits.
bool hasSchoolYearForm(const QString& text);

/// That form, with the second year following the first.
bool isSchoolYear(const QString& text);

} // namespace merovia
