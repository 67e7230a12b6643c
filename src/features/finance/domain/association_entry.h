#pragma once

#include "base/money.h"
#include "base/vocabulary.h"

namespace merovia {

class Row;

/// One line of the parent-teacher association's ledger.
struct AssociationEntry {
    static constexpr const char* cashDonation = "cash_donation";
    static constexpr const char* inKindDonation = "in_kind_donation";
    static constexpr const char* expense = "expense";

    QString entryType;
    QString entryDate;
    Cents amountCents = 0; ///< 0 for a donation in kind
    QString description;

    static const Vocabulary& types();
    static AssociationEntry fromRow(const Row& row);

    bool isInKind() const { return entryType == inKindDonation; }

    /// Empty for a type that is not known.
    QString typeLabel() const;
};

} // namespace merovia
