#pragma once

#include <QString>

namespace merovia {

/// What screens and audit records say in place of a card number.
class CardValuePrivacy {
public:
    static QString hiddenBuffer(const QString& value);

    /// Twelve hexadecimal digits that tell cards apart without naming them.
    static QString auditFingerprint(const QString& value);

    /// Whether a call was made by card or by PIN.
    static QString accessMethodLabel(const QString& value);
};

} // namespace merovia
