#pragma once

#include "features/server/routes/route.h"

/// Signing in and out, and getting a forgotten password back.
namespace merovia::routes {

ServerResponse login(const ApiRequest& request);
ServerResponse teacherLogin(const ApiRequest& request);
ServerResponse logout(const ApiRequest& request);
ServerResponse refreshSession(const ApiRequest& request);
ServerResponse whoAmI(const ApiRequest& request);
ServerResponse requestPasswordReset(const ApiRequest& request);
ServerResponse applyPasswordReset(const ApiRequest& request);

} // namespace merovia::routes
