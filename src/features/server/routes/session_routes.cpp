/*
 * Signs users and teachers in, keeps or ends their sessions, and runs the two steps of a password
 * reset. Both logins read their credentials from the body and pass through attemptLogin, which
 * asks the rate limiter, runs the check handed to it and opens a session whose token the client
 * sends from then on. Logout, refresh and whoAmI work on the token and user that the request
 * already carries. The reset steps need no session and leave the work to PasswordResetRepository.
 */
#include "features/server/routes/session_routes.h"

#include "features/auth/data/password_reset_repository.h"
#include "features/auth/data/user_repository.h"
#include "features/auth/services/support_signature_verifier.h"
#include "features/server/data/remote_user_repository.h"
#include "features/server/domain/remote_user.h"

namespace merovia::routes {
namespace {

/// One guess at the account: `check` answers the user whom it lets in, and is not asked once the client has
/// failed too often.
ServerResponse attemptLogin(const ApiRequest& request, const QString& account,
                            const ServerResponse& rejection,
                            const std::function<std::optional<RemoteSignIn>()>& check) {
    // Attempts are limited for an address and account together. The prefixes "user:" and
    // "teacher:" keep a user named 1234 apart from the teacher code 1234.
    const QString key = request.http.clientAddress + '|' + account;
    // Asked before check(), so a client over its limit costs no password check.
    if (!request.loginLimiter.tryAttempt(key))
        return ServerResponse::error(429, "Çok fazla giriş denemesi. Daha sonra tekrar deneyin.");
    const std::optional<RemoteSignIn> signIn = check();
    // A wrong password, a password that must first be changed and a role without remote use all
    // get the same rejection, so the answer does not tell that the credentials were right. None of
    // them clears the limiter.
    if (!signIn || signIn->user.mustChangePassword || !canUseRemote(signIn->user.role))
        return rejection;

    request.loginLimiter.clear(key);
    // count() drops the unit, so the lifetime has to remain a duration in seconds for this field
    // to be true.
    return ServerResponse::json({{"token", request.sessions.open(*signIn)},
                                 {"expires_in_seconds", RemoteSessions::lifetime.count()},
                                 {"user", safeUser(signIn->user)}});
}

} // namespace

ServerResponse login(const ApiRequest& request) {
    const Json body = request.json();
    // Valid JSON that is no object, such as a list, gets its 400 here, because this route's row
    // passes on no failure's own message.
    if (!body.is_object())
        return ServerResponse::error(400, "Giriş bilgileri geçersiz.");
    // Trimmed before it becomes part of the limiter's key, so added blanks give no fresh key. The
    // password is taken as typed, since blanks may belong to it.
    const QString username = textOf(member(body, "username")).trimmed();
    const QString password = textOf(member(body, "password"));
    return attemptLogin(request, "user:" + username,
                        ServerResponse::error(401, "Kullanıcı adı veya şifre hatalı."),
                        [&]() -> std::optional<RemoteSignIn> {
                            const std::optional<AppUser> user = UserRepository().login(username, password);
                            return user ? std::optional(RemoteSignIn{*user}) : std::nullopt;
                        });
}

ServerResponse teacherLogin(const ApiRequest& request) {
    const Json body = request.json();
    const QString code = textOf(member(body, "teacher_code")).trimmed();
    const QString pin = textOf(member(body, "pin")).trimmed();
    const ServerResponse rejection = ServerResponse::error(401, "Öğretmen kodu veya PIN hatalı.");
    // A malformed code is turned away before attemptLogin and so takes up no key in the limiter.
    // The answer is the one for a wrong PIN.
    if (!isFourDigits(code))
        return rejection;
    return attemptLogin(request, "teacher:" + code, rejection,
                        [&] { return RemoteUserRepository::signInTeacher(code, pin); });
}

ServerResponse logout(const ApiRequest& request) {
    request.sessions.close(request.token);
    return ServerResponse::ok();
}

// The answer holds no token: the client goes on with the one it has.
ServerResponse refreshSession(const ApiRequest& request) {
    request.sessions.refresh(request.token);
    return ServerResponse::json({{"ok", true}, {"expires_in_seconds", RemoteSessions::lifetime.count()}});
}

ServerResponse whoAmI(const ApiRequest& request) {
    return ServerResponse::json(safeUser(request.user));
}

ServerResponse requestPasswordReset(const ApiRequest& request) {
    // The body is parsed before the limiter is asked, so a request with unreadable JSON does not
    // count against the address.
    const QString identifier = textOf(member(request.json(), "identifier"));
    // Each request is stored and audited, so a stranger may make only a few. Without the support's key none
    // is made, and the refusal costs nothing to count.
    if (SupportSignatureVerifier::hasKey() && !request.resetLimiter.tryAttempt(request.http.clientAddress))
        return ServerResponse::error(429, "Çok fazla şifre sıfırlama talebi. Daha sonra tekrar deneyin.");
    const PasswordResetRequestInfo info = PasswordResetRepository().createRequest(identifier);
    return ServerResponse::json({{"request_code", info.requestCode},
                                 {"username", info.username},
                                 {"contact_hint", info.contactHint},
                                 {"expires_at", info.expiresAt.toIso()}});
}

// Opens no session; the client learns the username and still has to sign in through login().
ServerResponse applyPasswordReset(const ApiRequest& request) {
    const QString code = textOf(member(request.json(), "response_code"));
    return ServerResponse::json({{"username", PasswordResetRepository().applyResponseCode(code).username}});
}

} // namespace merovia::routes
