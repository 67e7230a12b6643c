// Bank transfer proofs and their review.

#include "base/clock.h"
#include "features/finance/data/fee_store.h"
#include "features/finance/data/finance_repository.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {
namespace {

// The shared head of the list and the review query. Callers append their WHERE straight to it, so
// the trailing space has to stay. The document column is left out on purpose of size: a list need
// not load every PDF, and getPaymentProofDocument fetches one by its id. The inner join drops a
// proof whose student row does not exist.
const std::string selectProofs = R"(
    SELECT p.id, p.student_id, p.school_year, p.file_name, p.amount_cents, p.payment_date, p.bank_reference,
           p.status, s.first_name, s.last_name
    FROM finance_payment_proofs p
    JOIN students s ON s.id = p.student_id )";

// Expects the reference as submitPaymentProof has trimmed it, so one typed as spaces only arrives
// empty and is refused. The document is judged by its leading bytes and not by its file name,
// which also refuses an empty one.
bool isAcceptable(const NewPaymentProof& proof, const QString& reference) {
    return proof.amountCents > 0 && proof.amountCents <= maximumCents && !reference.isEmpty() &&
           reference.size() <= NewPaymentProof::maximumReferenceLength &&
           proof.document.size() <= NewPaymentProof::maximumBytes && proof.document.startsWith("%PDF-");
}

/// Whether a proof of the year carries that reference, however its I was typed.
bool hasReference(Database& database, const QString& schoolYear, const QString& reference) {
    // No status is asked for, so the reference of a rejected proof counts as well and cannot be
    // submitted again in the same school year.
    const std::vector<QString> stored =
        database.query("SELECT bank_reference FROM finance_payment_proofs WHERE school_year = ?",
                       {schoolYear}, [](const Row& row) { return row.text("bank_reference"); });
    return std::ranges::any_of(stored,
                               [&](const QString& other) { return isSameReference(other, reference); });
}

/// The payment that the office has already entered under the bank's reference, or else a new one.
Id paymentFor(Database& database, const PaymentProof& proof, const Timestamp& now) {
    // Compared here rather than by the database, whose UPPER knows only ASCII letters.
    std::vector<FinancePayment> entered =
        database.query("SELECT * FROM finance_payments WHERE school_year = ? AND receipt_no IS NOT NULL",
                       {proof.schoolYear}, FinancePayment::fromRow);
    // Dereferencing receiptNo relies on the IS NOT NULL in the query above.
    std::erase_if(entered, [&proof](const FinancePayment& payment) {
        return !isSameReference(*payment.receiptNo, proof.bankReference);
    });
    if (entered.size() == 1) {
        const FinancePayment& payment = entered.front();
        // The reused payment must belong to the same student and have the same amount; date and
        // method may differ. Throwing here happens before reviewPaymentProof updates the proof,
        // which therefore stays pending.
        if (payment.isCancelled || payment.studentId != proof.studentId ||
            payment.amountCents != proof.amountCents)
            throw StateError("Banka referansı farklı veya iptal edilmiş bir tahsilatta kullanılmış.");
        return payment.id;
    }
    // The bank reference becomes the receipt number, the field that the search above compares. The
    // note keeps the proof's id, so that the payment can be traced back to it.
    return FeeStore::storePayment({
        .studentId = proof.studentId,
        .schoolYear = proof.schoolYear,
        .amountCents = proof.amountCents,
        .paymentDate = proof.paymentDate,
        .paymentMethod = "HAVALE",
        .receiptNo = proof.bankReference,
        .note = QString("Onaylanan dekont: %1").arg(proof.id),
        .createdAt = now.toIso(),
    });
}

} // namespace

std::vector<PaymentProof> FinanceRepository::getPaymentProofs(const QString& schoolYear) const {
    requireFinance();
    // The comparison p.status = ? yields 1 for a pending proof and 0 for others, so descending
    // order puts the pending ones first. Newer proofs come before older ones within each group,
    // and the id settles equal times. The values must keep the order of the placeholders: school
    // year, then status.
    return database().query(
        selectProofs + "WHERE p.school_year = ? ORDER BY p.status = ? DESC, p.created_at DESC, p.id DESC",
        {schoolYear, PaymentProof::pending}, PaymentProof::fromRow);
}

QByteArray FinanceRepository::getPaymentProofDocument(Id proofId) const {
    requireFinance();
    const auto document = database().queryOne("SELECT document FROM finance_payment_proofs WHERE id = ?",
                                              {proofId}, [](const Row& row) { return row.blob("document"); });
    if (!document)
        throw StateError("Dekont bulunamadı.");
    return *document;
}

void FinanceRepository::submitPaymentProof(const QString& schoolYear, const NewPaymentProof& proof) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("dekont kaydedilemez");
    const AppUser user = requireFinance();
    // Normalised before the check, the comparison and the insert, so all three see the same text:
    // " ab12 " is checked and stored as "AB12".
    const QString reference = proof.bankReference.trimmed().toUpper();
    if (!isAcceptable(proof, reference))
        throw ArgumentError(
            "Tutarı, banka referansını ve PDF dekontu kontrol edin. Dosya en fazla 5 MB olabilir.");
    const Timestamp now = Clock::now();
    const SqlColumns columns = {
        {"student_id", proof.studentId},     {"school_year", schoolYear},
        {"file_name", proof.fileName},       {"document", proof.document},
        {"amount_cents", proof.amountCents}, {"payment_date", isoDate(proof.paymentDate)},
        {"bank_reference", reference},       {"created_at", now},
    };
    // The duplicate check shares a transaction with the insert and the audit entry, so a proof is
    // not kept when writing its audit entry throws.
    database().transaction([&] {
        if (hasReference(database(), schoolYear, reference))
            throw StateError("Bu banka referansı daha önce kaydedildi.");
        const Id id = database().insert("finance_payment_proofs", columns);
        audit({"DEKONT_BEKLEMEYE_ALINDI", auditCategory,
               QString("Dekont=%1; Ogrenci=%2").arg(id).arg(proof.studentId), user.username, now});
    });
}

void FinanceRepository::reviewPaymentProof(Id proofId, ProofDecision decision) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("dekont onaylanamaz veya reddedilemez");
    const AppUser user = requireFinance();
    const Timestamp now = Clock::now();
    const bool approve = decision == ProofDecision::Approve;
    database().transaction([&] {
        // Read inside the transaction, so that the status tested here is the one that the update
        // below replaces. Reading it earlier would let two reviews both find the proof pending.
        const auto proof =
            database().queryOne(selectProofs + "WHERE p.id = ?", {proofId}, PaymentProof::fromRow);
        // An id that does not exist gets the same message as a proof that was already reviewed.
        if (!proof || !proof->isPending())
            throw StateError("Dekont zaten değerlendirildi.");
        // Settled before the update because it may throw, and because the update stores the
        // payment's id. A rejection touches no payment and leaves payment_id null.
        const auto paymentId = approve ? std::optional(paymentFor(database(), *proof, now)) : std::nullopt;
        database().update("finance_payment_proofs",
                          {{"status", approve ? PaymentProof::approved : PaymentProof::rejected},
                           {"payment_id", paymentId},
                           {"reviewed_at", now}},
                          "id = ?", {proofId});
        // Approving proof 7 with payment 41 gives "Dekont=7; Odeme=41"; rejecting it gives
        // "Dekont=7; Odeme=-".
        const QString details =
            QString("Dekont=%1; Odeme=%2").arg(proofId).arg(paymentId ? QString::number(*paymentId) : "-");
        audit(
            {approve ? "DEKONT_ONAYLANDI" : "DEKONT_REDDEDILDI", auditCategory, details, user.username, now});
    });
}

} // namespace merovia
