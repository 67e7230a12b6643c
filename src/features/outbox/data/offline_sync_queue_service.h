#pragma once

#include "base/errors.h"
#include "base/json.h"
#include "features/outbox/domain/sync_events.h"

namespace merovia {

/// A change that an offline management PC refuses, because no event carries it to the call computer.
class OfflineDeviceRefusal : public StateError {
public:
    using StateError::StateError;
};

/// An event that the call computer turned down or that could not be sent.
struct UnsettledSyncEvent {
    QString eventType;
    QString entityKey;
    bool isConflict = false;
    QString lastError;
};

/// The outbox of a management PC that keeps working while the call computer is off. On every other PC it
/// queues nothing and counts nothing, so a save calls it without asking. An event may hold a PIN, so it lies
/// in the secret store and the table keeps only its bookkeeping.
class OfflineSyncQueueService {
public:
    static bool isOfflineManagementDevice();

    /// For a change that no event carries to the call computer, whose next snapshot would undo it here or
    /// whose other PCs would never see it: on an offline management PC it throws OfflineDeviceRefusal, whose
    /// text says that `refusedChange` ("öğretmen mesajı gönderilemez") is to be done on the call computer.
    /// On any other PC it does nothing. Call it before anything is stored.
    static void refuseOnOfflineDevice(const QString& refusedChange);

    /// What a section whose every change is refused says when it opens on an offline management PC, where
    /// `onlyThere` names those changes ("teslim ve kardeş çağrısı"); empty on any other PC.
    static QString offlineDeviceNotice(const QString& onlyThere);

    // An event without a school number is not queued. Each is called once the save it tells of is stored;
    // the change stands even when its event fails, and the caller says so.
    static void enqueueStudent(const StudentSyncEvent& student);
    static void enqueueFinanceAccount(const FinanceAccountSyncEvent& account);
    static void enqueueFinancePayment(const FinancePaymentSyncEvent& payment);

    /// The events that are new or failed, oldest first. One whose payload cannot be read is left out.
    static std::vector<Json> pendingPayloads();

    /// Whether a save of the pupil with this school number is still to be sent for the first time.
    static bool hasUnsentStudentEvent(const QString& schoolNo);

    /// The events in conflict or failed, oldest first.
    static std::vector<UnsettledSyncEvent> unsettledEvents();

    static qint64 pendingCount();
    static qint64 errorCount();
    static qint64 conflictCount();

    static void markSynced(const QString& eventId);
    static void markFailed(const QString& eventId, const Failure& failure);
    static void markConflict(const QString& eventId, const QString& message);
};

} // namespace merovia
