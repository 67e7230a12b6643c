/*
 * Keeps two system settings, a pending flag and the id of the pepper it belongs to, and clears the
 * flag once no stored lookup hash lacks that pepper's prefix.
 */
#include "features/students/data/pin_pepper_recovery.h"

#include "base/clock.h"
#include "core/settings/system_settings.h"
#include "features/students/domain/pin_credential.h"

namespace merovia {
namespace {

constexpr const char* pendingKey = "student_pin_pepper_recovery_pending";
constexpr const char* pepperIdKey = "student_pin_pepper_recovery_pepper_id";

} // namespace

void PinPepperRecovery::begin(const QString& pepperId) {
    database().transaction([&] {
        SystemSettings::write(pendingKey, boolText(true), Clock::now());
        SystemSettings::write(pepperIdKey, pepperId, Clock::now());
        // Where no credential needs re-keying, as in a database without any, this clears the flag
        // again within the same transaction, so lookups never start the slow search.
        finishIfComplete(pepperId);
    });
}

bool PinPepperRecovery::isPending(const QString& pepperId) {
    return SystemSettings::read(pendingKey) == boolText(true) &&
           SystemSettings::read(pepperIdKey) == pepperId;
}

void PinPepperRecovery::finishIfComplete(const QString& pepperId) {
    if (!database().exists("SELECT 1 FROM student_pin_credentials WHERE pin_lookup_hash NOT LIKE ? || '%'",
                           {StudentPinLookupKey::prefixOf(pepperId)}))
        SystemSettings::write(pendingKey, boolText(false), Clock::now());
}

} // namespace merovia
