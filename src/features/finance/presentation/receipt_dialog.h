#pragma once

#include "features/finance/services/fee_desk.h"

class QWidget;

namespace merovia {

/// Offers to save or print the receipt of a payment that has just been stored.
void openReceiptDialog(QWidget* owner, const Receipt& receipt);

} // namespace merovia
