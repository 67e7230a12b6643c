#pragma once

#include "features/finance/services/finance_period_loader.h"

class QWidget;

namespace merovia {

/// What the office shows or writes to a pupil's guardian about the fees. The bank details are always the
/// saved ones.
class GuardianContact {
public:
    GuardianContact(QWidget* owner, SharedPeriod period, AccountStanding account)
        : owner_(owner), period_(std::move(period)), account_(std::move(account)) {}

    void openSummary() const;
    void openWhatsAppReminder() const;
    void openWhatsAppIban() const;

private:
    void showSummary(const BankDetails& bank) const;
    bool checkPhone() const;
    void openWhatsApp(const QString& message) const;

    QWidget* owner_;
    SharedPeriod period_;
    AccountStanding account_;
};

} // namespace merovia
