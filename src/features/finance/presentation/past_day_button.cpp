#include "features/finance/presentation/past_day_button.h"

#include "base/clock.h"
#include "features/finance/domain/fee_records.h"
#include "ui/dialog.h"

namespace merovia {

PastDayButton::PastDayButton(QString prefix, Callback onPicked)
    : Button({.icon = "event"}, [this] { pick(); }),
      prefix_(std::move(prefix)),
      onPicked_(std::move(onPicked)) {
    setDay(Clock::today());
}

void PastDayButton::pick() {
    ui::pickDate(this, day_, {FinancePayment::earliestDay(), Clock::today()}, [this](QDate picked) {
        setDay(picked);
        if (onPicked_)
            onPicked_();
    });
}

void PastDayButton::setDay(QDate day) {
    day_ = day;
    setText(prefix_ + isoDate(day));
}

} // namespace merovia
