#pragma once

#include <QString>

namespace merovia {

/// Masks credentials, phone and card numbers, e-mail addresses and user names in free text.
class SensitiveDataSanitizer {
public:
    static QString sanitize(QString text);
};

} // namespace merovia
