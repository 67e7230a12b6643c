#pragma once

#include <QWidget>

#include <functional>

namespace merovia::ui {

struct FileChoice {
    QString title;
    QString filter;        ///< as in "PDF (*.pdf)"
    QString suggestedPath; ///< when saving; its extension is added to a name typed without one
};

// The system's own dialogs. They close with their owner, and call `onChosen` only when a file was chosen.

void chooseFileToOpen(QWidget* owner, const FileChoice& choice,
                      std::function<void(const QString& path)> onChosen);
void chooseFileToSave(QWidget* owner, const FileChoice& choice,
                      std::function<void(const QString& path)> onChosen);

} // namespace merovia::ui
