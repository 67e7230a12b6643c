#pragma once

#include "base/text.h"

#include <functional>

namespace merovia {

/// Who can read a secret back.
enum class SecretScope {
    user,    ///< the processes of the current OS account
    machine, ///< every OS account of this computer that works over this installation's data root
};

/// Device secrets and remembered credentials: a sealed file per key. A user's secrets lie in that user's own
/// folder; the machine's lie beside the database, so that the office, the call screen and the PIN terminal
/// reach them under whichever accounts they run. Throws FileError when the disk refuses.
class SecretStore {
public:
    /// None for a missing key, and for a value that can no longer be unsealed.
    static OptionalText read(const QString& key, SecretScope scope = SecretScope::user);

    static void write(const QString& key, const QString& value, SecretScope scope = SecretScope::user);
    static void remove(const QString& key, SecretScope scope = SecretScope::user);

    /// Runs `work` while no other thread or process runs work for the same key, so that only one of them
    /// makes a value that all find missing.
    static void exclusively(const QString& key, const std::function<void()>& work,
                            SecretScope scope = SecretScope::user);
};

} // namespace merovia
