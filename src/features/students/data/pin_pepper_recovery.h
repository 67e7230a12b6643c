#pragma once

#include "core/security/repository.h"

namespace merovia {

/// Remembers whether credentials made with a lost pepper may remain. While they do, a PIN that its lookup
/// hash does not find is tried against each of them.
class PinPepperRecovery : public Repository {
public:
    static void begin(const QString& pepperId);
    static bool isPending(const QString& pepperId);
    static void finishIfComplete(const QString& pepperId);
};

} // namespace merovia
