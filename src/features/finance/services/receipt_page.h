#pragma once

#include "features/finance/services/finance_receipt_service.h"

class QPainter;

namespace merovia {

/// Draws a receipt as an A5 page, whatever the resolution of the painter's device.
void drawReceiptPage(QPainter& painter, const ReceiptTexts& receipt);

} // namespace merovia
