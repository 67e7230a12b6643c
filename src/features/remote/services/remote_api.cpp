#include "features/remote/services/remote_api.h"

#include "core/runtime/periods.h"
#include "core/security/app_roles.h"
#include "features/calls/domain/call_status.h"

namespace merovia {
namespace {

[[noreturn]] void refuseShape() {
    throw Error("Sunucu geçersiz yanıt verdi.");
}

RemoteApi::SignIn signInAt(const ServerLink& link, const QString& route, const Json& credentials) {
    const Json answer = link.ask({"POST", route, credentials}).accepted("Giriş yapılamadı.");
    if (!member(answer, "user").is_object() || !member(answer, "token").is_string())
        refuseShape();
    return {textOf(member(answer, "token")), RemoteUser::fromJson(member(answer, "user"))};
}

Json resetStep(const ServerLink& link, const QString& route, const Json& body, const QString& refusal) {
    const ServerAnswer answer = link.ask({"POST", route, body});
    return answer.accepted(answer.body.is_object() ? refusal : "Sunucudan geçerli yanıt alınamadı.");
}

/// The list that a route answers under `key`. Whatever the server says against it is told as `refusal`.
Json listAt(const ServerLink& link, const QString& route, const char* key, const QString& refusal) {
    const ServerAnswer answer = link.ask({.route = route});
    if (!answer.isAccepted() || !member(answer.body, key).is_array())
        throw StateError(refusal);
    return member(answer.body, key);
}

} // namespace

RemoteApi::SignIn RemoteApi::login(const QString& username, const QString& password) const {
    return signInAt(link_, "/api/login", {{"username", username.trimmed()}, {"password", password}});
}

RemoteApi::SignIn RemoteApi::teacherLogin(const QString& code, const QString& pin) const {
    const SignIn signIn = signInAt(link_, "/api/teacher-login", {{"teacher_code", code}, {"pin", pin}});
    if (signIn.user.role != AppRoles::teacher)
        throw StateError("Bu bilgisayarda yalnızca öğretmen hesabı kullanılabilir.");
    return signIn;
}

void RemoteApi::logout() const {
    link_.send({.method = "POST", .route = "/api/logout", .timeLimit = 5s});
}

bool RemoteApi::refreshSession() const {
    return link_.send({.method = "POST", .route = "/api/session/refresh", .timeLimit = 10s}).status != 401;
}

PasswordResetRequestInfo RemoteApi::createPasswordReset(const QString& identifier) const {
    const Json answer = resetStep(link_, "/api/password-reset/request",
                                  {{"identifier", identifier.trimmed()}}, "Talep oluşturulamadı.");
    return {.requestCode = textOf(member(answer, "request_code")),
            .contactHint = textOf(member(answer, "contact_hint"))};
}

QString RemoteApi::applyPasswordReset(const QString& responseCode) const {
    const Json answer =
        resetStep(link_, "/api/password-reset/apply", {{"response_code", responseCode}}, "Kod uygulanamadı.");
    return textOf(member(answer, "username"));
}

std::vector<RemoteCall> RemoteApi::activeCalls() const {
    const Json answer = link_.ask({.route = "/api/calls?after_id=0&active=1", .timeLimit = 12s})
                            .accepted("Çağrı listesi alınamadı.");
    if (!member(answer, "calls").is_array())
        refuseShape();
    std::vector<RemoteCall> calls = recordsOf(member(answer, "calls"), RemoteCall::fromJson);
    std::erase_if(calls, [](const RemoteCall& call) { return !CallStatus::isActive(call.status); });
    return calls;
}

void RemoteApi::acknowledgeCall(Id callId) const {
    link_.ask({.method = "POST", .route = QString("/api/calls/%1/acknowledge").arg(callId), .isChange = true})
        .accepted("Çağrı onaylanamadı.");
}

void RemoteApi::completeCall(Id callId) const {
    link_.ask({.method = "POST", .route = QString("/api/calls/%1/complete").arg(callId), .isChange = true})
        .accepted("Çağrı kapatılamadı.");
}

std::vector<RemoteMessage> RemoteApi::teacherMessages() const {
    const Json answer =
        link_.ask({.route = "/api/messages", .timeLimit = 10s}).accepted("Mesajlar alınamadı.");
    return recordsOf(member(answer, "messages"), RemoteMessage::fromJson);
}

void RemoteApi::markMessageRead(Id messageId) const {
    const QString route = QString("/api/messages/%1/read").arg(messageId);
    if (link_.send({.method = "POST", .route = route, .timeLimit = 10s}).status != 200)
        throw StateError("Mesaj okundu olarak işaretlenemedi.");
}

std::vector<RemoteStudent> RemoteApi::students() const {
    return recordsOf(listAt(link_, "/api/students", "students", "Öğrenci listesi alınamadı."),
                     RemoteStudent::fromJson);
}

std::vector<RemoteClass> RemoteApi::classes() const {
    return recordsOf(listAt(link_, "/api/classes", "classes", "Sınıf listesi alınamadı."),
                     RemoteClass::fromJson);
}

void RemoteApi::saveStudent(const RemoteStudentDraft& student) const {
    const QString route = student.id ? QString("/api/students/%1").arg(*student.id) : "/api/students";
    link_
        .ask({.method = student.id ? "PUT" : "POST",
              .route = route,
              .body = student.toJson(),
              .timeLimit = periods().remoteChangeLimit,
              .isChange = true})
        .accepted("Öğrenci kaydedilemedi.");
}

QByteArray RemoteApi::studentPhoto(Id studentId) const {
    const HttpAnswer answer = link_.send({.route = QString("/api/students/%1/photo").arg(studentId)});
    return answer.status == 200 ? answer.body : QByteArray();
}

} // namespace merovia
