#pragma once

#include "features/remote/domain/remote_records.h"

#include <deque>
#include <set>

namespace merovia {

/// The calls that a client has already had in its list, so that each new one alerts once. A call is known by
/// its number together with the time it was made: a database brought back from a backup numbers its new calls
/// again from below the numbers seen before it, and by the number alone they would pass as old.
class SeenCalls {
public:
    /// Notes the calls, and tells whether one of them had not been seen.
    bool noteAll(const std::vector<RemoteCall>& calls);

private:
    using Key = std::pair<Id, QString>;

    /// A client may run for months; the calls of the last few days are all that can still come back.
    static constexpr size_t remembered = 2000;

    std::set<Key> keys_;
    std::deque<Key> inOrderSeen_;
};

} // namespace merovia
