/*
 * Tells new calls from known ones with a set for the lookup and a queue for the age; both hold the
 * same keys, so they must change together.
 */
#include "features/remote/domain/seen_calls.h"

namespace merovia {

bool SeenCalls::noteAll(const std::vector<RemoteCall>& calls) {
    bool hasUnseen = false;
    for (const RemoteCall& call : calls) {
        const Key key = {call.id, call.calledAt};
        if (!keys_.insert(key).second)
            continue;
        hasUnseen = true;
        inOrderSeen_.push_back(key);
        // The 2001st key pushes out the oldest.
        if (inOrderSeen_.size() > remembered) {
            keys_.erase(inOrderSeen_.front());
            inOrderSeen_.pop_front();
        }
    }
    return hasUnseen;
}

} // namespace merovia
