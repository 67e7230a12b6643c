/*
 * Makes a file's content, asks where to save it, then writes it. Content comes first, so a failure
 * there is reported before the user has picked a place.
 */
#include "features/finance/presentation/file_export.h"

#include "base/files.h"
#include "ui/kit.h"

namespace merovia {
namespace {

void writeFile(QWidget* owner, const FileExport& file, const QString& path, const QByteArray& content) {
    ui::Task(owner)
        .failurePrefix(file.failurePrefix)
        .run([path, content] { writeFileAtomically(path, content); },
             [owner, notice = file.savedNotice] {
                 if (!notice.isEmpty())
                     ui::showSuccess(owner, notice);
             });
}

} // namespace

void offerFile(QWidget* owner, const FileExport& file) {
    // The handlers copy the export description, since they run after this call has returned.
    ui::Task(owner).failurePrefix(file.failurePrefix).run(file.makeContent, [=](const QByteArray& content) {
        ui::chooseFileToSave(owner, file.choice,
                             [=](const QString& path) { writeFile(owner, file, path, content); });
    });
}

} // namespace merovia
