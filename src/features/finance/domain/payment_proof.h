#pragma once

#include "base/money.h"
#include "data/database/sql_value.h"

namespace merovia {

class Row;

/// A bank's document of a transfer, without its bytes. It is reviewed once.
struct PaymentProof {
    static constexpr const char* pending = "pending";
    static constexpr const char* approved = "approved";
    static constexpr const char* rejected = "rejected";

    Id id = 0;
    Id studentId = 0;
    QString studentName;
    QString schoolYear;
    QString fileName;
    Cents amountCents = 0;
    QString paymentDate;
    QString bankReference;
    QString status;

    static PaymentProof fromRow(const Row& row);

    bool isPending() const { return status == pending; }
    QString statusLabel() const;
};

/// A transfer document that is handed in for review.
struct NewPaymentProof {
    static constexpr qint64 maximumBytes = 5 * 1024 * 1024;
    static constexpr int maximumReferenceLength = 100;

    Id studentId = 0;
    Cents amountCents = 0;
    QDate paymentDate;
    QString bankReference;
    QString fileName;
    QByteArray document;
};

enum class ProofDecision { Approve, Reject };

} // namespace merovia
