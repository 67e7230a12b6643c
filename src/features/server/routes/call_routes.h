#pragma once

#include "features/server/routes/route.h"

/// What teachers see of calls and messages, and what they do about them.
namespace merovia::routes {

ServerResponse listCalls(const ApiRequest& request);
ServerResponse callPupil(const ApiRequest& request);
ServerResponse acknowledgeCall(const ApiRequest& request);
ServerResponse completeCall(const ApiRequest& request);
ServerResponse listMessages(const ApiRequest& request);
ServerResponse markMessageRead(const ApiRequest& request);

} // namespace merovia::routes
