#pragma once

#include "base/text.h"
#include "base/timestamp.h"

namespace merovia {

/// The key-value settings of the whole system. Rights and audit records are the caller's business.
class SystemSettings {
public:
    static OptionalText read(const QString& key);
    static void write(const QString& key, const QString& value, const Timestamp& time);
};

} // namespace merovia
