/*
 * Lets management list, activate and delete students, and follow and move calls. Unlike handlers
 * that answer bad input with a response of their own, these throw a FormatError, so the route must
 * be set to tell format errors or the client gets a plain 500. Student work runs under the
 * caller's session, while CallRepository is built without one.
 */
#include "features/server/routes/management_routes.h"

#include "features/calls/data/call_repository.h"
#include "features/students/data/student_repository.h"

namespace merovia::routes {
namespace {

// An absent time is sent as null, so the client finds the key in any case.
Json timeJson(const std::optional<Timestamp>& time) {
    return time ? Json(time->toIso()) : Json();
}

// is_active and has_pin go out as 1 or 0, although setStudentActive takes nothing but a JSON
// boolean.
Json studentJson(const Student& student) {
    return {{"id", student.id},
            {"school_no", student.schoolNo},
            {"first_name", student.firstName},
            {"last_name", student.lastName},
            {"class_id", student.classId},
            {"class_name", student.className},
            {"branch_name", student.branchName},
            {"guardian_name", student.guardianName},
            {"guardian_phone", student.guardianPhone},
            {"special_status_color", student.specialStatusColor},
            {"special_status_note", student.specialStatusNote},
            {"target_unit", student.targetUnit},
            {"is_active", student.isActive ? 1 : 0},
            {"created_at", student.createdAt.toIso()},
            {"updated_at", student.updatedAt.toIso()},
            {"has_pin", student.hasPin ? 1 : 0},
            {"has_active_card", student.hasActiveCard()},
            {"card_order_status", student.cardOrderStatus}};
}

// acknowledged_at and completed_at are null as long as the call has no such time.
Json callJson(const CallQueueItem& call) {
    return {{"id", call.id},
            {"student_id", call.studentId},
            {"student_full_name", call.studentFullName},
            {"school_no", call.schoolNo},
            {"class_name", call.className},
            {"branch_name", call.branchName},
            {"target_unit", call.targetUnit},
            {"status", call.status},
            {"created_at", call.createdAt.toIso()},
            {"acknowledged_at", timeJson(call.acknowledgedAt)},
            {"completed_at", timeJson(call.completedAt)}};
}

// The number comes from the path and may have more digits than an id can hold:
// 99999999999999999999 does not fit into 64 bits and is refused here instead of being cut to some
// other student's id.
Id studentIdOf(const ApiRequest& request) {
    const std::optional<Id> id = wholeNumberOf(request.pathNumber);
    if (!id)
        throw FormatError("Öğrenci numarası geçersiz.");
    return *id;
}

} // namespace

ServerResponse listManagedStudents(const ApiRequest& request) {
    const SessionContext session = request.callerSession();
    return ServerResponse::list("students", StudentRepository(session).getAll(), studentJson);
}

ServerResponse setStudentActive(const ApiRequest& request) {
    const Id id = studentIdOf(request);
    const Json isActive = member(request.jsonObject(), "active");
    // Only true and false pass. A missing key, 1 or "true" is refused, so an unclear request can
    // neither activate nor deactivate a student.
    if (!isActive.is_boolean())
        throw FormatError("Öğrenci durumu geçersiz.");
    const SessionContext session = request.callerSession();
    StudentRepository(session).setActive(id, isActive.get<bool>());
    return ServerResponse::ok();
}

ServerResponse deleteStudent(const ApiRequest& request) {
    const SessionContext session = request.callerSession();
    // A bad number in the path throws before deletePermanently is entered, so nothing is deleted.
    StudentRepository(session).deletePermanently(studentIdOf(request));
    return ServerResponse::ok();
}

ServerResponse listManagedCalls(const ApiRequest& request) {
    const QString unit = request.query("target_unit");
    // A limit that is no whole number falls back to 100. It applies to recent calls alone; with
    // active=1 the limit is ignored, and the target unit is passed on in both cases.
    const qint64 limit = wholeNumberOf(request.query("limit")).value_or(100);
    const auto calls = request.query("active") == "1" ? CallRepository().getActiveCalls(unit)
                                                      : CallRepository().getRecentCalls(limit, unit);
    return ServerResponse::list("calls", calls, callJson);
}

ServerResponse setCallStatus(const ApiRequest& request) {
    const std::optional<Id> id = wholeNumberOf(request.pathNumber);
    const QString status = textOf(member(request.jsonObject(), "status"));
    // Only a status that CallStatus accepts as the target of a move gets through, so a client
    // cannot store a word of its own. A bad id and a bad status share one message.
    if (!id || !CallStatus::isMoveTarget(status))
        throw FormatError("Çağrı veya durum geçersiz.");
    CallRepository().updateCallStatus(*id, status);
    return ServerResponse::ok();
}

} // namespace merovia::routes
