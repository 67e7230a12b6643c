#pragma once

#include "ui/file_dialogs.h"

namespace merovia {

/// A file that the user is offered to save.
struct FileExport {
    ui::FileChoice choice;
    std::function<QByteArray()> makeContent; ///< runs on a worker, before the user is asked
    QString failurePrefix;
    QString savedNotice; ///< none when empty
};

void offerFile(QWidget* owner, const FileExport& file);

} // namespace merovia
