#pragma once

#include "base/json.h"

namespace merovia {

/// Which school orders a card, and whom the vendor can ask about it.
struct SchoolOrderProfile {
    QString schoolName;
    QString contactName;
    QString email;
    QString phone;

    static SchoolOrderProfile fromJson(const Json& object);
    Json toJson() const;

    static bool isValidEmail(const QString& text);
    bool isComplete() const;
};

} // namespace merovia
