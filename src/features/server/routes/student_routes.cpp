/*
 * Answers the requests about pupils, their photos and the classes. Reads of pupils go through a
 * ClassroomRepository made for the calling user, while the class list and all changes run under a
 * SessionContext of the caller. The handlers hold no state: they turn the path and body into
 * arguments, and the repository's or service's result into JSON or image bytes.
 */
#include "features/server/routes/student_routes.h"

#include "base/files.h"
#include "features/school/data/admin_repository.h"
#include "features/server/data/classroom_repository.h"
#include "features/server/data/remote_student_mutation_service.h"

#include <QFileInfo>

namespace merovia::routes {
namespace {

// The photo's path on the server is not sent, only whether one is recorded. studentPhoto still
// answers 404 if the file itself is gone.
Json pupilJson(const ListedPupil& pupil) {
    return {{"id", pupil.id},
            {"school_no", pupil.schoolNo},
            {"first_name", pupil.firstName},
            {"last_name", pupil.lastName},
            {"class_id", pupil.classId},
            {"class", pupil.classLabel},
            {"guardian_name", pupil.guardianName},
            {"guardian_phone", pupil.guardianPhone},
            {"photo_available", pupil.photoPath.has_value()},
            {"is_active", pupil.isActive},
            {"updated_at", pupil.updatedAt}};
}

Json classJson(const SchoolClass& schoolClass) {
    return {{"id", schoolClass.id}, {"level", schoolClass.level}, {"branch", schoolClass.branch}};
}

} // namespace

ServerResponse listStudents(const ApiRequest& request) {
    return ServerResponse::list("students", ClassroomRepository(request.user).pupils(), pupilJson);
}

ServerResponse studentPhoto(const ApiRequest& request) {
    const std::optional<ListedPupil> pupil = ClassroomRepository(request.user).findActivePupil(request.id());
    // No such pupil, no recorded photo and a missing file share one 404. The order matters, as
    // each test relies on the one before it.
    if (!pupil || !pupil->photoPath || !QFileInfo(*pupil->photoPath).isFile())
        return ServerResponse::error(404, "Fotoğraf bulunamadı.");
    // Judged by the name alone: "a.PNG" is sent as image/png, and any other ending as image/jpeg.
    const bool isPng = pupil->photoPath->endsWith(".png", Qt::CaseInsensitive);
    return {.contentType = isPng ? "image/png" : "image/jpeg", .body = readFile(*pupil->photoPath)};
}

ServerResponse listClasses(const ApiRequest& request) {
    // Kept in a variable because the session must outlive the repository that uses it.
    const SessionContext session = request.callerSession();
    const auto classes = AdminRepository(session).getClasses(AdminRepository::Classes::OnlyActive);
    return ServerResponse::list("classes", classes, classJson);
}

ServerResponse createStudent(const ApiRequest& request) {
    const SessionContext session = request.callerSession();
    return ServerResponse::json(RemoteStudentMutationService(session).create(request.jsonObject()), 201);
}

ServerResponse updateStudent(const ApiRequest& request) {
    const SessionContext session = request.callerSession();
    // Read in a step of its own, so the path is checked before the body. As two arguments of one
    // call, their order would be unspecified.
    const Id id = request.id();
    return ServerResponse::json(RemoteStudentMutationService(session).update(id, request.jsonObject()));
}

// The path has no id, so whatever identifies the pupil must come in the body.
ServerResponse syncOfflineStudent(const ApiRequest& request) {
    const SessionContext session = request.callerSession();
    return ServerResponse::json(RemoteStudentMutationService(session).upsertOffline(request.jsonObject()));
}

} // namespace merovia::routes
