/*
 * Converts between amounts in Cents and their written forms using integers alone. parseMoney and
 * strictPositiveCents each check the outer form in their own way and leave the digits to
 * readDecimal.
 */
#include "base/money.h"

#include "base/errors.h"
#include "base/text.h"

#include <QRegularExpression>

namespace merovia {
namespace {

std::optional<Cents> readDecimal(const QString& text) {
    // Nine digits before the separator keep the result within maximumCents. The lookahead demands
    // a digit, so "+" or "," alone fails, while ",5" and "12," pass.
    static const QRegularExpression form(R"(\A([+-]?)(?=[.,]?\d)(\d{0,9})(?:[.,](\d{0,2}))?\z)");
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Decimals are padded on the right: "150,5" gives 15000 + 50 = 15050.
    const Cents cents =
        match.captured(2).toLongLong() * 100 + match.captured(3).leftJustified(2, '0').toInt();
    return match.captured(1) == "-" ? -cents : cents;
}

} // namespace

QString moneyInput(Cents cents, MoneyStyle style) {
    // Negated as unsigned, because the smallest qint64 has no positive counterpart.
    const quint64 magnitude = cents < 0 ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    QString text = QString::number(magnitude / 100);
    if (style == MoneyStyle::Grouped) {
        // Works from the right so that earlier points do not shift later positions: 1234567,
        // 1234.567, 1.234.567.
        for (qsizetype position = text.size() - 3; position > 0; position -= 3)
            text.insert(position, '.');
    }
    text += style == MoneyStyle::Point || style == MoneyStyle::Short ? '.' : ',';
    text += QString::number(magnitude % 100).rightJustified(2, '0');
    if (style == MoneyStyle::Short && text.endsWith('0'))
        text.chop(1);
    return cents < 0 ? '-' + text : text;
}

QString money(Cents cents, MoneyStyle style) {
    return moneyInput(cents, style) + " TL";
}

Cents parseMoney(const QString& text) {
    QString amount = text.trimmed().remove(' ');
    if (amount.isEmpty())
        return 0;
    // Points are dropped only when a decimal comma proves them to be grouping. "12.000" keeps its
    // point and then fails in readDecimal for its three decimals.
    if (matchesWhole(amount, R"([+-]?\d{1,3}(?:\.\d{3})+,\d*)"))
        amount.remove('.');
    if (const auto cents = readDecimal(amount))
        return *cents;
    throw FormatError("Tutar geçersiz.");
}

std::optional<Cents> strictPositiveCents(const QString& text) {
    const QString amount = text.trimmed();
    // Stricter than readDecimal: no sign, and digits on both sides of a separator. The limits on
    // their number are still left to readDecimal.
    if (!matchesWhole(amount, R"(\d+(?:[.,]\d+)?)"))
        return std::nullopt;
    const auto cents = readDecimal(amount);
    // An empty optional compares as less than 0, so a failed reading also ends as none.
    return cents > 0 ? cents : std::nullopt;
}

} // namespace merovia
