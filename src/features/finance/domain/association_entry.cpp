/*
 * Turns database rows into association ledger entries and gives their stored type keys Turkish
 * labels; a key outside the vocabulary is kept as read and only its label comes out empty.
 */
#include "features/finance/domain/association_entry.h"

#include "data/database/row.h"

namespace merovia {

const Vocabulary& AssociationEntry::types() {
    static const Vocabulary types = {
        {cashDonation, "Nakdî bağış"},
        {inKindDonation, "Ayni bağış"},
        {expense, "Gider"},
    };
    return types;
}

AssociationEntry AssociationEntry::fromRow(const Row& row) {
    return {
        .entryType = row.text("entry_type"),
        .entryDate = row.text("entry_date"),
        .amountCents = row.integer("amount_cents"),
        .description = row.text("description"),
    };
}

QString AssociationEntry::typeLabel() const {
    return hasKey(types(), entryType) ? labelOf(types(), entryType) : QString();
}

} // namespace merovia
