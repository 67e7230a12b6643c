#include "features/sync/services/offline_sync_service.h"

#include "core/security/secret_store.h"
#include "features/discovery/services/local_server_discovery_client.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/remote/services/server_link.h"
#include "features/sync/services/offline_snapshot_service.h"

namespace merovia {
namespace {

constexpr const char* usernameKey = "offline_sync_username_v1";
constexpr const char* passwordKey = "offline_sync_password_v1";
constexpr const char* refusedKey = "offline_sync_refused_v1";

constexpr qint64 largestSnapshot = 128 * 1024 * 1024;

ServerLink signIn(const QString& server, const QString& username, const QString& password) {
    const Json credentials = {{"username", username}, {"password", password}};
    const ServerAnswer answer = ServerLink{server}.ask({"POST", "/api/login", credentials});
    if (answer.status == 401 && SecretStore::read(usernameKey) == username &&
        SecretStore::read(passwordKey) == password)
        SecretStore::write(refusedKey, "true");
    if (!answer.isAccepted())
        throw StateError("Çağrı bilgisayarında yönetim girişi doğrulanamadı.");
    const QString token = textOf(member(answer.body, "token"));
    if (token.isEmpty())
        throw StateError("Senkronizasyon oturumu oluşturulamadı.");

    SecretStore::write(usernameKey, username);
    SecretStore::write(passwordKey, password);
    SecretStore::remove(refusedKey);
    return {server, token};
}

QString routeOf(const QString& eventType) {
    if (eventType == SyncEventType::studentUpsert)
        return "/api/offline-sync/student";
    if (eventType == SyncEventType::financeAccountUpsert)
        return "/api/offline-sync/finance-account";
    if (eventType == SyncEventType::financePaymentAdd)
        return "/api/offline-sync/finance-payment";
    throw StateError("Bilinmeyen eşleştirme işlemi: " + eventType);
}

void sendEvent(const ServerLink& link, const Json& event, OfflineSyncResult& result) {
    const QString eventId = textOf(member(event, "event_id"));
    try {
        const ServerAnswer answer =
            link.ask({"POST", routeOf(textOf(member(event, "event_type"))), event, 20s});
        const Json& body = answer.body;
        if (answer.isAccepted() && member(body, "ok") == true) {
            OfflineSyncQueueService::markSynced(eventId);
            ++result.synced;
        } else if (member(body, "conflict") == true) {
            OfflineSyncQueueService::markConflict(
                eventId, optionalTextOf(member(body, "message")).value_or("Kayıt çakışması"));
            ++result.conflicts;
        } else {
            throw StateError(optionalTextOf(member(body, "error")).value_or("Aktarım reddedildi."));
        }
    } catch (const Error&) {
        OfflineSyncQueueService::markFailed(eventId, Failure::current());
        ++result.failed;
    }
}

Json fetchSnapshot(const ServerLink& link) {
    ServerAnswer answer = link.ask(
        {.route = "/api/offline-sync/snapshot", .timeLimit = 30s, .maximumAnswerBytes = largestSnapshot});
    if (!answer.isAccepted())
        throw StateError("Çağrı bilgisayarındaki güncel veriler alınamadı.");
    return std::move(answer.body);
}

} // namespace

OfflineSyncResult OfflineSyncService::syncNow(const QString& username, const QString& password) {
    if (isBlank(username) || password.isEmpty())
        throw FormatError("Çağrı bilgisayarı kullanıcı adı ve şifresini girin.");
    const OptionalText server = LocalServerDiscoveryClient::discover(2s);
    if (!server)
        throw StateError("Çağrı bilgisayarı okul ağında bulunamadı.");

    const ServerLink link = signIn(*server, username.trimmed(), password);
    OfflineSyncResult result = {.server = *server};
    for (const Json& event : OfflineSyncQueueService::pendingPayloads())
        sendEvent(link, event, result);
    result.skippedPupils = OfflineSnapshotService::apply(fetchSnapshot(link));
    return result;
}

std::optional<OfflineSyncResult> OfflineSyncService::syncSavedCredentials() {
    const QString username = savedUsername();
    const QString password = SecretStore::read(passwordKey).value_or("");
    if (username.isEmpty() || password.isEmpty() || SecretStore::read(refusedKey))
        return std::nullopt;
    return syncNow(username, password);
}

QString OfflineSyncService::savedUsername() {
    return SecretStore::read(usernameKey).value_or("");
}

} // namespace merovia
