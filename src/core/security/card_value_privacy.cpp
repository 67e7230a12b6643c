/*
 * Replaces card values with a fixed mask, a short fingerprint or a label, and treats blank input
 * separately in each.
 */
#include "core/security/card_value_privacy.h"

#include "base/crypto.h"
#include "base/text.h"

namespace merovia {

QString CardValuePrivacy::hiddenBuffer(const QString& value) {
    return isBlank(value) ? "-" : "••••••••";
}

// Trimming and upper-casing come first, so " ab12" and "AB12" give the same fingerprint.
QString CardValuePrivacy::auditFingerprint(const QString& value) {
    return isBlank(value) ? "YOK" : crypto::sha256Hex(value.trimmed().toUpper().toUtf8()).left(12).toUpper();
}

QString CardValuePrivacy::accessMethodLabel(const QString& value) {
    const QString marker = value.trimmed().toUpper();
    if (marker.isEmpty())
        return "";
    // "PIN 3" counts as a PIN, "PINAR" as a card.
    return marker == "PIN" || marker.startsWith("PIN ") ? "PIN ile çağrı" : "Kart ile çağrı";
}

} // namespace merovia
