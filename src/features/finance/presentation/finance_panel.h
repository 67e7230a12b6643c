#pragma once

#include "core/runtime/background.h"
#include "features/finance/services/finance_period_loader.h"

#include <QWidget>

namespace merovia {

/// Has the payment centre read its rows anew. The callback runs when that has ended, either way.
using RowReloader = std::function<void(const Callback& then)>;

/// A part of the payment centre. It draws a school year's rows only once it is looked at, so that a large
/// school does not pay for pages that stay closed.
class FinancePanel : public QWidget {
public:
    void setPeriod(SharedPeriod period);

protected:
    virtual void present() = 0;

    const SharedPeriod& period() const { return period_; }
    void showEvent(QShowEvent*) override { presentIfStale(); }

private:
    void presentIfStale();

    SharedPeriod period_;
    bool isStale_ = false;
};

} // namespace merovia
