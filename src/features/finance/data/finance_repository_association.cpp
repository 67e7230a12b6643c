// The ledger of the parent-teacher association.

#include "base/clock.h"
#include "features/finance/data/finance_repository.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {
namespace {

bool isAcceptable(const AssociationEntry& entry) {
    const bool amountFits = entry.isInKind() ? entry.amountCents == 0
                                             : entry.amountCents > 0 && entry.amountCents <= maximumCents;
    return hasKey(AssociationEntry::types(), entry.entryType) && amountFits && !isBlank(entry.description);
}

} // namespace

std::vector<AssociationEntry> FinanceRepository::getAssociationEntries(const QString& schoolYear) const {
    requireFinance();
    return database().query(
        "SELECT * FROM finance_association_entries WHERE school_year = ? ORDER BY entry_date DESC, id DESC",
        {schoolYear}, AssociationEntry::fromRow);
}

void FinanceRepository::addAssociationEntry(const QString& schoolYear, const AssociationEntry& entry) const {
    OfflineSyncQueueService::refuseOnOfflineDevice("okul aile birliği kaydı eklenemez");
    const AppUser user = requireFinance();
    const FinanceSettings settings = getSettings();
    if (!settings.isEnabled || !settings.schoolType.isPublicSchool())
        throw StateError("Okul-Aile Birliği ödeme merkezi etkin değil.");
    if (!isAcceptable(entry) || isBlank(schoolYear))
        throw ArgumentError("Birlik kaydının türünü, açıklamasını ve tutarını kontrol edin.");
    const Timestamp now = Clock::now();
    const SqlColumns columns = {
        {"school_year", schoolYear},
        {"entry_type", entry.entryType},
        {"entry_date", entry.entryDate},
        {"amount_cents", entry.amountCents},
        {"description", entry.description.trimmed()},
        {"created_at", now},
    };
    database().transaction([&] {
        const Id id = database().insert("finance_association_entries", columns);
        audit({"BIRLIK_HAREKETI_EKLENDI", "OKUL_AILE_BIRLIGI",
               QString("Kayit=%1; Tur=%2; Donem=%3").arg(QString::number(id), entry.entryType, schoolYear),
               user.username, now});
    });
}

} // namespace merovia
