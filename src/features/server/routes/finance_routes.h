#pragma once

#include "features/server/routes/route.h"

/// Fees for remote management, and the exchange with offline management PCs.
namespace merovia::routes {

ServerResponse financeSummary(const ApiRequest& request);
ServerResponse saveFinanceAccount(const ApiRequest& request);
ServerResponse addFinancePayment(const ApiRequest& request);

ServerResponse syncOfflineFinanceAccount(const ApiRequest& request);
ServerResponse syncOfflineFinancePayment(const ApiRequest& request);
ServerResponse offlineSyncSnapshot(const ApiRequest& request);

} // namespace merovia::routes
