#pragma once

#include "base/text.h"

#include <functional>

namespace merovia {

/// Device secrets and remembered credentials: a sealed file per key, shared by the processes of one user.
/// Throws FileError when the disk refuses.
class SecretStore {
public:
    /// None for a missing key, and for a value that can no longer be unsealed.
    static OptionalText read(const QString& key);

    static void write(const QString& key, const QString& value);
    static void remove(const QString& key);

    /// Runs `work` while no other thread or process runs work for the same key, so that only one of them
    /// makes a value that all find missing.
    static void exclusively(const QString& key, const std::function<void()>& work);
};

} // namespace merovia
