#pragma once

#include "core/security/password_service.h"

namespace merovia {

struct RecoveryKeyResult {
    QString key; ///< shown once and never stored
    PasswordRecord record;
};

/// Makes the key that the separate recovery tool asks for.
class RecoveryKeyService {
public:
    /// "WEQ-" and five groups of four symbols. Slow, because it hashes.
    static RecoveryKeyResult generate();
};

} // namespace merovia
