#pragma once

#include "features/server/routes/route.h"

/// What the management screens do with pupils and calls, under the caller's own rights and name.
namespace merovia::routes {

ServerResponse listManagedStudents(const ApiRequest& request);
ServerResponse setStudentActive(const ApiRequest& request);
ServerResponse deleteStudent(const ApiRequest& request);
ServerResponse listManagedCalls(const ApiRequest& request);
ServerResponse setCallStatus(const ApiRequest& request);

} // namespace merovia::routes
