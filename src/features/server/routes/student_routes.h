#pragma once

#include "features/server/routes/route.h"

/// Reading and changing pupils from another PC.
namespace merovia::routes {

ServerResponse listStudents(const ApiRequest& request);
ServerResponse studentPhoto(const ApiRequest& request);
ServerResponse listClasses(const ApiRequest& request);
ServerResponse createStudent(const ApiRequest& request);
ServerResponse updateStudent(const ApiRequest& request);
ServerResponse syncOfflineStudent(const ApiRequest& request);

} // namespace merovia::routes
