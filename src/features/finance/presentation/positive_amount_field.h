#pragma once

#include "base/money.h"
#include "ui/text_fields.h"

namespace merovia {

/// An amount above zero, written without thousands separators.
class PositiveAmountField : public ui::TextField {
public:
    explicit PositiveAmountField(const QString& refusal)
        : TextField({.label = "Tutar (TL)", .hint = "1250,50", .check = [refusal](const QString& typed) {
                         return strictPositiveCents(typed) ? OptionalText() : refusal;
                     }}) {}

    /// 0 while the field holds no such amount.
    Cents cents() const { return strictPositiveCents(value()).value_or(0); }
};

} // namespace merovia
