/*
 * Holds the rules for a call's status, which the repository consults before it stores a move.
 */
#include "features/calls/domain/call_status.h"

#include "base/vocabulary.h"

namespace merovia::CallStatus {

QString label(const QString& status) {
    static const Vocabulary statuses = {
        {displayed, "Çağrı ekranda"}, {preparing, "Hazırlanıyor"}, {delivered, "Teslim edildi"},
        {cancelled, "İptal edildi"},  {expired, "Süresi doldu"},
    };
    return labelOf(statuses, status);
}

bool isActive(const QString& status) {
    return status == displayed || status == preparing;
}

bool isMoveTarget(const QString& status) {
    return status == preparing || status == delivered || status == cancelled;
}

bool canTransition(const QString& from, const QString& to) {
    // From displayed a call may go to preparing, delivered or cancelled, from preparing only to
    // the last two. Finished calls never move again, and nothing returns to displayed.
    return isActive(from) && isMoveTarget(to) && from != to;
}

} // namespace merovia::CallStatus
