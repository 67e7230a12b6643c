#pragma once

#include "base/errors.h"
#include "base/json.h"

namespace merovia {

/// A record that another computer or window changed after the caller read it: saving over it would undo
/// that change unseen.
class StaleRecordError : public StateError {
public:
    explicit StaleRecordError(std::source_location origin = std::source_location::current());
};

/// The update time of a record as the one who edits it read it; none for a record that was missing then.
struct ReadVersion {
    OptionalText updatedAt;

    /// The version under `key` of a request body: none when the key is missing, so that the save goes ahead
    /// unchecked. Throws FormatError for a value that is neither a text nor null.
    static std::optional<ReadVersion> fromJson(const Json& body, const char* key);

    /// Throws StaleRecordError unless the stored record has this update time (none when it is missing).
    void requireCurrent(const OptionalText& storedUpdatedAt) const;
};

} // namespace merovia
