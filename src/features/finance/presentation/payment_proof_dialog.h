#pragma once

#include "features/finance/domain/finance_period.h"
#include "features/finance/presentation/past_day_button.h"
#include "features/finance/presentation/positive_amount_field.h"
#include "ui/cards.h"
#include "ui/lookup_field.h"

namespace merovia {

/// Asks for a bank's transfer document and what it says. Storing it is the opener's business.
class PaymentProofDialog : public ui::Dialog {
public:
    PaymentProofDialog(QWidget* owner, const std::vector<AccountStanding>& accounts,
                       std::function<void(const NewPaymentProof&)> onEntered);

private:
    void chooseFile();
    void loadFile(const QString& path);
    void setFile(const QString& name, const QByteArray& content);
    void submit();

    std::function<void(const NewPaymentProof&)> onEntered_;
    QString fileName_;
    QByteArray document_;
    ui::LookupField* student_;
    PositiveAmountField* amount_;
    ui::TextField* reference_;
    PastDayButton* date_;
    ui::Button* fileButton_;
    ui::Banner* error_;
    ui::Button* submitButton_;
};

} // namespace merovia
