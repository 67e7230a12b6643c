#pragma once

#include "features/server/routes/route.h"

/// A day's attendance, for remote management.
namespace merovia::routes {

ServerResponse attendanceRows(const ApiRequest& request);
ServerResponse saveAttendance(const ApiRequest& request);

} // namespace merovia::routes
