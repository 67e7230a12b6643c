#pragma once

#include "core/security/repository.h"
#include "features/announcements/domain/announcement_settings.h"

namespace merovia {

/// The announcement settings among the system settings. Anyone reads them; those who may manage the system
/// change them, with an audit record.
class AnnouncementSettingsRepository : public Repository {
public:
    using Repository::Repository;

    /// A missing row gives its default, and a number out of bounds its nearest bound.
    AnnouncementSettings load() const;

    void save(const AnnouncementSettings& settings) const;
};

} // namespace merovia
