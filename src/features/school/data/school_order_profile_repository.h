#pragma once

#include "features/school/domain/school_order_profile.h"

namespace merovia {

/// Keeps the school's order profile in a file of the configuration folder. It checks no rights, because the
/// first setup writes here before any account exists.
class SchoolOrderProfileRepository {
public:
    /// The empty profile when the file is missing or unreadable.
    static SchoolOrderProfile load();

    /// Answers the profile as it was stored. Throws FormatError unless it is complete.
    static SchoolOrderProfile save(const SchoolOrderProfile& profile);

    /// Changes the e-mail address alone, however incomplete the rest is.
    static void saveSetupEmail(const QString& email);
};

} // namespace merovia
