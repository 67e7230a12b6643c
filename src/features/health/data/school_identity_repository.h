#pragma once

#include "core/security/repository.h"

namespace merovia {

struct SchoolIdentity {
    QString name;
    QString logoPath;
};

/// The school's name and logo path, for those who may manage the system.
class SchoolIdentityRepository : public Repository {
public:
    using Repository::Repository;

    SchoolIdentity load() const;

    /// Stores both trimmed. Throws ArgumentError for a blank name.
    void save(const SchoolIdentity& identity) const;
};

} // namespace merovia
