/*
 * Builds a payment proof from a database row and words its review status in Turkish. The row must
 * carry the pupil's two name columns besides those of the proof.
 */
#include "features/finance/domain/payment_proof.h"

#include "core/format/person_name.h"
#include "data/database/row.h"

namespace merovia {

PaymentProof PaymentProof::fromRow(const Row& row) {
    return {
        .id = row.integer("id"),
        .studentId = row.integer("student_id"),
        .studentName = fullName(row.text("first_name"), row.text("last_name")),
        .schoolYear = row.text("school_year"),
        .fileName = row.text("file_name"),
        .amountCents = row.integer("amount_cents"),
        .paymentDate = row.text("payment_date"),
        .bankReference = row.text("bank_reference"),
        .status = row.text("status"),
    };
}

QString PaymentProof::statusLabel() const {
    // A status that is neither approved nor rejected reads as awaiting approval.
    if (status == approved)
        return "Onaylandı";
    return status == rejected ? "Reddedildi" : "Onay bekliyor";
}

} // namespace merovia
