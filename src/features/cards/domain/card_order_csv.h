#pragma once

#include "features/cards/domain/card_order.h"

namespace merovia {

/// The orders as a spreadsheet reads them. It tells whether a card is defined, but never the card's number.
QByteArray cardOrdersAsCsv(const std::vector<CardOrder>& orders);

} // namespace merovia
