#include "features/sync/services/offline_snapshot_service.h"

#include "base/clock.h"
#include "core/logging/runtime_log_service.h"
#include "features/finance/data/fee_store.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/students/data/student_registry.h"
#include "features/sync/domain/offline_snapshot.h"

#include <atomic>

namespace merovia {
namespace {

using LocalIds = std::map<QString, Id>;

std::atomic<int> lastSkippedCount = 0;

Id storeStudent(Student student) {
    student.id = StudentRegistry::findIdBySchoolNo(*student.schoolNo).value_or(0);
    // Saved here while the run was under way: the call computer's copy is older, and the save goes next run.
    if (student.id != 0 && StudentRegistry::updatedAtOf(student.id) > student.updatedAt &&
        OfflineSyncQueueService::hasUnsentStudentEvent(*student.schoolNo))
        return student.id;
    if (student.className && student.branchName)
        student.classId =
            StudentRegistry::findOrCreateClass(*student.className, *student.branchName, Clock::now());
    return StudentRegistry::update(student, StudentScope::State) ? student.id
                                                                 : StudentRegistry::insertCopy(student);
}

/// The records of the pupils that the snapshot lists, each with its pupil's id on this PC.
template <typename Record>
std::vector<Record> withLocalIds(const std::vector<OfflineSnapshot::OfPupil<Record>>& entries,
                                 const LocalIds& ids) {
    std::vector<Record> records;
    for (const auto& [schoolNo, record] : entries) {
        if (const auto pupil = ids.find(schoolNo); pupil != ids.end()) {
            records.push_back(record);
            records.back().studentId = pupil->second;
        }
    }
    return records;
}

/// Only the place in the list and the field: the entry itself is a child's record.
void logSkipped(const OfflineSnapshot::SkippedPupil& pupil) {
    RuntimeLogService::writeError(
        "CEVRIMDISI_ANLIK_GORUNTU",
        Failure("Çağrı bilgisayarından gelen bir öğrenci kaydının zamanı okunamadı; kayıt atlandı."),
        QString("Sira=%1; Alan=%2").arg(pupil.position).arg(pupil.field));
}

} // namespace

int OfflineSnapshotService::apply(const Json& json) {
    const OfflineSnapshot snapshot = OfflineSnapshot::fromJson(json);
    DatabaseService::instance().database().transaction([&] {
        LocalIds ids;
        for (const Student& student : snapshot.students)
            ids[*student.schoolNo] = storeStudent(student);
        // The pupil stays as this PC knows it; its fee data need no time of the pupil's.
        for (const OfflineSnapshot::SkippedPupil& pupil : snapshot.skippedPupils) {
            if (const auto localId = StudentRegistry::findIdBySchoolNo(pupil.schoolNo))
                ids.try_emplace(pupil.schoolNo, *localId);
        }
        for (const FinanceAccount& account : withLocalIds(snapshot.accounts, ids))
            FeeStore::storeAccount(account);
        FeeStore::mergePayments(withLocalIds(snapshot.payments, ids));
    });
    std::ranges::for_each(snapshot.skippedPupils, logSkipped);
    const int skipped = static_cast<int>(snapshot.skippedPupils.size());
    lastSkippedCount = skipped;
    return skipped;
}

int OfflineSnapshotService::skippedAtLastApply() {
    return lastSkippedCount;
}

} // namespace merovia
