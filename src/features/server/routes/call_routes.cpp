/*
 * Gives teachers the calls and messages that concern them and lets them open calls, move calls on
 * and mark messages as read. ClassroomRepository, built from the signed-in user, limits calls and
 * pupils to the teacher's classes. CallRepository and TeacherMessageRepository are built without a
 * user, so the handlers must check the class first or pass the teacher's id along.
 */
#include "features/server/routes/call_routes.h"

#include "features/calls/data/call_repository.h"
#include "features/messages/data/teacher_message_repository.h"
#include "features/server/data/classroom_repository.h"
#include "features/server/domain/remote_user.h"

namespace merovia::routes {
namespace {

Json callJson(const PolledCall& call) {
    return {{"id", call.id},
            {"student_id", call.studentId},
            {"student_name", call.studentName},
            {"class", call.classLabel},
            {"called_at", call.calledAt},
            {"status", call.status},
            {"photo_available", call.hasPupilPhoto}};
}

// Joins the message, which holds the text, with the receipt, which holds the reading time and the
// reminders.
Json messageJson(const ReceivedMessage& received) {
    return {{"id", received.message.id},
            {"subject", received.message.subject},
            {"body", received.message.body},
            {"priority", received.message.priority},
            {"created_at", received.message.createdAt},
            {"read_at", received.receipt.readAt},
            {"reminder_count", received.receipt.reminderCount},
            {"last_reminded_at", received.receipt.lastRemindedAt}};
}

// Shared by acknowledgeCall and completeCall, which differ in the target status alone. The class
// check must stay ahead of the update, because updateCallStatus is told the call and the status
// but not who asks.
ServerResponse moveCall(const ApiRequest& request, const QString& status) {
    if (!ClassroomRepository(request.user).hasCall(request.id()))
        return ServerResponse::error(403, "Bu çağrı öğretmenin sorumlu sınıfına ait değil.");
    CallRepository().updateCallStatus(request.id(), status);
    return ServerResponse::json({{"ok", true}, {"status", status}});
}

} // namespace

ServerResponse listCalls(const ApiRequest& request) {
    // An after_id of "abc" or "-5" becomes 0, as does a missing one, so a malformed value is no
    // error. The two flags are set by exactly "1"; "true" leaves them off.
    const CallFilter filter = {
        .afterId = std::max<Id>(0, request.query("after_id").toLongLong()),
        .onlyActive = request.query("active") == "1",
        .onlyLatest = request.query("latest") == "1",
    };
    return ServerResponse::list("calls", ClassroomRepository(request.user).calls(filter), callJson);
}

ServerResponse callPupil(const ApiRequest& request) {
    // A missing or unreadable id becomes 0 and is refused together with negative numbers.
    const Id studentId = wholeNumberOf(member(request.jsonObject(), "student_id")).value_or(0);
    if (studentId < 1)
        return ServerResponse::error(400, "Öğrenci seçimi geçersiz.");
    // An unknown pupil, an inactive one and one from another class get the same answer.
    if (!ClassroomRepository(request.user).findActivePupil(studentId))
        return ServerResponse::error(403, "Bu öğrenci öğretmenin sorumlu sınıfında değil.");

    // A call that is already active is an expected outcome and is answered with 409. Other
    // failures pass through to the dispatcher.
    try {
        const Id callId = CallRepository().openCall({
            .studentId = studentId,
            .cardUid = "OGRETMEN_WEB",
            .sourceDevice = "OGRETMEN_WEB",
            .eventDetails = "Öğretmen yerel ağ ekranından çağrı oluşturdu.",
        });
        return ServerResponse::json({{"ok", true}, {"call_id", callId}}, 201);
    } catch (const ActiveCallExistsException&) {
        return ServerResponse::error(409, "Öğrenci için zaten aktif çağrı var.");
    }
}

ServerResponse acknowledgeCall(const ApiRequest& request) {
    return moveCall(request, CallStatus::preparing);
}

ServerResponse completeCall(const ApiRequest& request) {
    return moveCall(request, CallStatus::delivered);
}

ServerResponse listMessages(const ApiRequest& request) {
    // Relies on the route's right to admit none but users with the teacher's role: for another
    // role there is no value, and value() throws. User -12 reads the messages of staff member 12.
    const Id teacherId = classTeacherOf(request.user).value();
    return ServerResponse::list("messages", TeacherMessageRepository().messagesOf(teacherId), messageJson);
}

ServerResponse markMessageRead(const ApiRequest& request) {
    const Id teacherId = classTeacherOf(request.user).value();
    // The teacher's id goes along with the message's id, so the repository knows whose receipt is
    // meant. When nothing was marked, the client gets ok as false with status 404.
    const bool isMarked = TeacherMessageRepository().markRead(request.id(), teacherId);
    return ServerResponse::json({{"ok", isMarked}}, isMarked ? 200 : 404);
}

} // namespace merovia::routes
