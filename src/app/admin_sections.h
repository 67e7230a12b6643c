#pragma once

#include "features/admin/presentation/admin_card.h"

namespace merovia {

/// Every section of the administration centre, in the order in which they are offered.
AdminCards adminSections();

} // namespace merovia
