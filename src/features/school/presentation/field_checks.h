#pragma once

#include "ui/field.h"

namespace merovia {

inline ui::Check requiredField() {
    return ui::required("Bu alan zorunludur.");
}

inline OptionalText checkTeacherPin(const QString& pin) {
    return isFourDigits(pin) ? OptionalText() : "PIN tam 4 rakam olmalıdır.";
}

} // namespace merovia
