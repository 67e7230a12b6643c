#pragma once

#include "features/finance/data/finance_repository.h"
#include "features/finance/services/finance_receipt_service.h"

namespace merovia {

struct Receipt {
    ReceiptTexts texts;
    QByteArray pdf;
};

/// What the office does for one pupil: it stores a change, queues it for the offline sync and makes the
/// receipt. Only the storing can throw. What fails after it is handed back, because the change stands and
/// must not be entered again.
class FeeDesk {
public:
    struct Outcome {
        std::optional<Failure> outboxFailure;
        std::optional<Failure> receiptFailure;
        std::optional<Receipt> receipt;
    };

    FeeDesk(QString schoolName, PupilLabel pupil)
        : schoolName_(std::move(schoolName)), pupil_(std::move(pupil)) {}

    Outcome saveAccount(const FinanceAccount& account) const;
    Outcome takePayment(const NewPayment& payment) const;

private:
    ReceiptTexts receiptTexts(const NewPayment& payment, const AddedPayment& added) const;

    QString schoolName_;
    PupilLabel pupil_;
};

} // namespace merovia
