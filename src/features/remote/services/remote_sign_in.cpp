/*
 * Carries out the blocking steps of a connection: checking an address, searching for a server,
 * signing in and loading the first lists. Each step also keeps ClientStore in line with what it
 * learned about the server or the credentials. Both sign-ins end in loadFirstLists, and errors
 * pass to the caller, who can turn them into text with connectionErrorMessage.
 */
#include "features/remote/services/remote_sign_in.h"

#include "core/security/app_roles.h"
#include "features/discovery/domain/server_identity.h"
#include "features/discovery/services/local_server_discovery_client.h"

#include <thread>

namespace merovia {
namespace {

constexpr int healthAttempts = 2;
constexpr auto healthLimit = 900ms;
constexpr auto healthPause = 150ms;
constexpr auto discoveryWait = 1200ms;

/// None when no health answer came at all.
std::optional<Json> healthOf(const QString& server) {
    // With both attempts timing out this takes about 900 + 150 + 900 = 1950 ms. An answer other
    // than 200 leads to the next attempt without the pause, and after the last one counts as no
    // answer.
    for (int attempt = 1; attempt <= healthAttempts; ++attempt) {
        try {
            const ServerAnswer answer =
                ServerLink{server}.ask({.route = "/api/health", .timeLimit = healthLimit});
            if (answer.status == 200)
                return std::optional<Json>(std::in_place, answer.body);
        } catch (const Error&) {
            if (attempt < healthAttempts)
                std::this_thread::sleep_for(healthPause);
        }
    }
    return std::nullopt;
}

RemoteApi apiAt(const QString& server) {
    if (isBlank(server))
        throw FormatError("Sunucu adresini girin.");
    return RemoteApi({server.trimmed()});
}

/// For a list that the next poll fetches anyway.
template <typename Load>
auto emptyOnFailure(Load load) -> decltype(load()) {
    // Only for lists that may start out empty: the caller cannot tell a failure from a list with
    // nothing in it.
    try {
        return load();
    } catch (const Error&) {
        return {};
    }
}

SignedIn loadFirstLists(const QString& server, const RemoteApi::SignIn& signIn) {
    ClientStore::rememberServer(server);
    // The api used for signing in had no token, so a second one is built with it. The pupils are
    // loaded without emptyOnFailure: if that fails, the whole sign-in fails.
    const RemoteApi api({server.trimmed(), signIn.token});
    SignedIn signedIn = {.link = api.link(), .user = signIn.user, .students = api.students()};
    signedIn.calls = emptyOnFailure([&] { return api.activeCalls(); });
    if (signIn.user.role == AppRoles::teacher)
        signedIn.messages = emptyOnFailure([&] { return api.teacherMessages(); });
    return signedIn;
}

} // namespace

bool knownServerIsReady(const QString& server) {
    if (isBlank(server))
        return false;
    const std::optional<Json> health = healthOf(server);
    // There are three outcomes. A fitting answer is remembered and silence forgets the address,
    // while a health answer that isServerHealth rejects returns false and leaves the store as it
    // was.
    const bool isReady = health && isServerHealth(*health);
    if (isReady)
        ClientStore::rememberServer(server);
    else if (!health)
        ClientStore::forgetServer();
    return isReady;
}

OptionalText findServer() {
    const OptionalText server = LocalServerDiscoveryClient::discover(discoveryWait);
    if (server)
        ClientStore::rememberServer(*server);
    return server;
}

SignedIn signInAsTeacher(const QString& server, const TeacherCredentials& credentials) {
    const RemoteApi api = apiAt(server);
    if (!credentials.isComplete())
        throw FormatError("Öğretmen kodu ve 4 haneli PIN’i girin.");
    try {
        const RemoteApi::SignIn signIn = api.teacherLogin(credentials.code, credentials.pin);
        // Stored as soon as the login is accepted, so the credentials stay remembered even if
        // loading the lists then fails.
        ClientStore::rememberTeacher(credentials);
        return loadFirstLists(server, signIn);
    } catch (const UnauthorizedError&) {
        // A wrong code typed by hand must not condemn the stored pair, so the mark is set only
        // when the refused credentials are the stored ones.
        if (credentials == ClientStore::teacherCredentials())
            ClientStore::markTeacherRefused();
        throw;
    }
}

SignedIn signInAsManager(const QString& server, const QString& username, const QString& password) {
    return loadFirstLists(server, apiAt(server).login(username, password));
}

QString connectionErrorMessage(const Failure& failure) {
    // These two kinds carry text meant for the user, from the checks here or from the server.
    // Other failures get a fixed sentence, so technical details do not reach the form.
    if (failure.is<FormatError>() || failure.is<StateError>())
        return failure.message();
    if (failure.is<TimeoutError>())
        return "Sunucu yanıt vermedi. Okul ağı bağlantısını kontrol edin.";
    if (failure.is<NetworkError>())
        return "Sunucuya ulaşılamadı. Yönetim bilgisayarında çağrı ekranını açın; doğru okul ağı adresi otomatik olarak yeniden aranacak.";
    return "Bağlantı güvenli biçimde tamamlanamadı.";
}

} // namespace merovia
