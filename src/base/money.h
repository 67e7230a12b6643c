#pragma once

#include <QString>

#include <optional>

namespace merovia {

/// An amount of money in kuruş. It never passes through floating point.
using Cents = qint64;

/// The largest amount that can be entered, 999.999.999,99 TL. Sums of such amounts stay far from overflow.
inline constexpr Cents maximumCents = 99'999'999'999;

enum class MoneyStyle {
    Plain,   ///< 1250,75
    Grouped, ///< 1.250,75
    Point,   ///< 1250.75
    Short,   ///< 1250.5 and 1250.0: a point and as few decimals as the amount needs, at least one
};

/// The amount as a field holds it, without a currency.
QString moneyInput(Cents cents, MoneyStyle style = MoneyStyle::Plain);

/// The amount followed by " TL".
QString money(Cents cents, MoneyStyle style = MoneyStyle::Plain);

/// Reads "150", "150,5", "12.50", "1.250,75" or "-3"; blanks are ignored and an empty text is 0. Throws
/// FormatError for anything else, so that "12.000" is never taken for twelve lira.
Cents parseMoney(const QString& text);

/// An amount above zero written as digits with at most two decimals, or none.
std::optional<Cents> strictPositiveCents(const QString& text);

} // namespace merovia
