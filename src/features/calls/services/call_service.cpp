#include "features/calls/services/call_service.h"

#include "base/clock.h"
#include "core/format/card_uid.h"
#include "features/calls/data/call_repository.h"
#include "features/students/data/card_repository.h"
#include "features/students/data/student_pin_repository.h"

#include <cmath>

namespace merovia {
namespace {

constexpr const char* pinSource = "PIN";
constexpr const char* pinCallSource = "PIN ile çağrı";

QString alreadyWaitedFor(const Student& student) {
    return student.fullName() + " için zaten bekleyen aktif çağrı bulunuyor.";
}

} // namespace

bool CallService::isRepeat(const QString& key) {
    const Timestamp::Duration readElapsed = Clock::elapsed();
    const std::lock_guard lock(mutex_);
    if (!lastKey_.isEmpty() && lastKey_ == key && readElapsed - lastReadElapsed_ < repeatWindow)
        return true;
    lastKey_ = key;
    lastReadElapsed_ = readElapsed;
    return false;
}

CardReadResult CallService::processCard(const QString& rawValue) {
    const Timestamp readAt = Clock::now();
    const QString uid = normalizeCardUid(rawValue);
    if (uid.isEmpty())
        return {.status = CardReadStatus::invalid, .message = "Kart numarası okunamadı.", .readAt = readAt};
    if (isRepeat("KART:" + uid))
        return {.status = CardReadStatus::ignoredDuplicate, .source = "KART", .readAt = readAt};

    const std::optional<Student> student = CardRepository().findActiveStudentByCardUid(uid);
    if (!student) {
        return {.status = CardReadStatus::unknownCard,
                .source = uid,
                .message = "Tanımsız veya pasif kart okutuldu.",
                .readAt = readAt};
    }
    try {
        const Id callId = CallRepository().createCall(AccessMethod::card, uid, *student);
        return {.status = CardReadStatus::success,
                .source = uid,
                .student = student,
                .callId = callId,
                .message = student->fullName() + " kart ile çağrıldı.",
                .readAt = readAt};
    } catch (const ActiveCallExistsException& exists) {
        return {.status = CardReadStatus::duplicate,
                .source = uid,
                .student = student,
                .callId = exists.id(),
                .message = alreadyWaitedFor(*student),
                .readAt = readAt};
    }
}

CardReadResult CallService::processPin(const QString& pin) {
    const Timestamp readAt = Clock::now();
    CardReadResult result = {.status = CardReadStatus::invalidPin, .source = pinSource, .readAt = readAt};
    if (!isFourDigits(pin)) {
        result.message = "PIN tam 4 rakam olmalıdır.";
        return result;
    }
    if (isRepeat(QString("PIN:") + pin)) {
        result.status = CardReadStatus::duplicate;
        result.message = "Aynı PIN kısa süre içinde tekrar girildi.";
        return result;
    }

    const PinLookupResult lookup = StudentPinRepository().findActiveStudentByPin(pin);
    if (lookup.student)
        return familyCall(*lookup.student, readAt);
    // The failure that raises the alert also starts a lock; the alert is what the desk must hear of first.
    if (lookup.adminAlertCreated) {
        result.status = CardReadStatus::administrationAlert;
        result.message = "PIN bulunamadı. Tekrarlanan hatalı giriş nedeniyle idare uyarısı oluşturuldu.";
    } else if (lookup.lockedUntil && *lookup.lockedUntil > readAt) {
        result.status = CardReadStatus::pinLocked;
        result.message = "Çok sayıda hatalı deneme nedeniyle PIN girişi " +
                         remainingLockText(readAt, *lookup.lockedUntil) +
                         " geçici kilitli. Kartla çağırma kullanılabilir.";
    } else {
        result.message = "PIN bulunamadı veya öğrenci pasif.";
    }
    return result;
}

CardReadResult CallService::familyCall(const Student& student, const Timestamp& readAt) const {
    const CallRepository calls;
    CardReadResult result = {
        .status = CardReadStatus::success, .source = pinCallSource, .student = student, .readAt = readAt};
    const std::vector<Student> family = calls.getActiveFamily(student);
    if (family.size() == 1) {
        try {
            result.callId = calls.createCall(AccessMethod::pin, "PIN", student);
            result.message = student.fullName() + " PIN ile çağrıldı.";
        } catch (const ActiveCallExistsException& exists) {
            result.status = CardReadStatus::duplicate;
            result.callId = exists.id();
            result.message = alreadyWaitedFor(student);
        }
        return result;
    }

    // The desk photographs the guardian into the result's call. A call that this PIN made comes first: the
    // call of a sibling who was already waited for holds the photo of the guardian who called then.
    int created = 0;
    std::optional<Id> firstWaitingCall;
    for (const Student& member : family) {
        try {
            const Id callId = calls.createCall(AccessMethod::familyPin, "PIN", member);
            if (++created == 1)
                result.callId = callId;
        } catch (const ActiveCallExistsException& exists) {
            if (!firstWaitingCall)
                firstWaitingCall = exists.id();
        }
    }
    if (!result.callId)
        result.callId = firstWaitingCall;
    result.message = QString("%1 kardeş aile PIN’i ile birlikte çağrıldı.").arg(created);
    return result;
}

QString CallService::remainingLockText(const Timestamp& now, const Timestamp& lockedUntil) {
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(lockedUntil - now);
    const qint64 seconds = left.count() + 1;
    if (seconds < 60)
        return QString("%1 saniye").arg(seconds);
    return QString("%1 dakika").arg((seconds + 59) / 60);
}

} // namespace merovia
