#pragma once

#include "features/students/domain/pin_credential.h"

namespace merovia {

/// Turns a pupil's PIN into what is stored for it. The pepper lives in the machine's part of the secret
/// store, shared by every OS account that works over the data root; when it is missing or damaged a new one
/// is made and the re-keying of the stored credentials begins. Call this outside any transaction.
class StudentPinService {
public:
    static constexpr const char* pepperStoreKey = "merovia_student_pin_pepper_v1";

    /// Slow on purpose. Throws ArgumentError unless the PIN is exactly four digits.
    static PinCredential createCredential(const QString& pin);

    /// Throws ArgumentError unless the PIN is exactly four digits.
    static StudentPinLookupKey createLookupKey(const QString& pin);

    static bool verify(const PasswordRecord& verifier, const QString& pin);

    /// A random PIN from 1000 to 9999.
    static QString generatePin();
};

} // namespace merovia
