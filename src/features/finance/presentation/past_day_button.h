#pragma once

#include "ui/buttons.h"

#include <QDate>

namespace merovia {

/// A day up to today, shown as the ledger and the proofs store it and chosen from a calendar.
class PastDayButton : public ui::Button {
public:
    explicit PastDayButton(QString prefix, Callback onPicked = {});

    QDate day() const { return day_; }

private:
    void pick();
    void setDay(QDate day);

    QString prefix_;
    Callback onPicked_;
    QDate day_;
};

} // namespace merovia
