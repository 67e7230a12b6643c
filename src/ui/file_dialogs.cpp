#include "ui/file_dialogs.h"

#include "ui/task.h"

#include <QFileDialog>

namespace merovia::ui {
namespace {

QFileDialog* fileDialog(QWidget* owner, const FileChoice& choice,
                        std::function<void(const QString&)> onChosen) {
    auto* dialog = new QFileDialog(owner, choice.title, choice.suggestedPath, choice.filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, owner,
                     [owner, onChosen = std::move(onChosen)](const QString& path) {
                         runGuarded(owner, [&] { onChosen(path); });
                     });
    return dialog;
}

} // namespace

void chooseFileToOpen(QWidget* owner, const FileChoice& choice,
                      std::function<void(const QString&)> onChosen) {
    QFileDialog* dialog = fileDialog(owner, choice, std::move(onChosen));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->open();
}

void chooseFileToSave(QWidget* owner, const FileChoice& choice,
                      std::function<void(const QString&)> onChosen) {
    QFileDialog* dialog = fileDialog(owner, choice, std::move(onChosen));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QFileInfo(choice.suggestedPath).suffix());
    dialog->open();
}

} // namespace merovia::ui
