/*
 * Builds the dialogs that follow an attempt to save a pupil or to send a card order. Each function
 * fills a Dialog, binds its buttons and callbacks, and opens it as the last step. Answers come
 * back through the callbacks, so the way a dialog is closed, by finish() or by dismiss(), matters.
 */
#include "features/students/presentation/student_save_dialogs.h"

#include "base/files.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

constexpr int dialogWidth = 560;

QWidget* titledText(const QString& title, const QString& content) {
    return box(column({text(title, TextStyle::Strong), new SelectableText(content, TextStyle::Muted)}, 2));
}

// Null when there is no log path. The callers put the result into the content list as it is, so
// setContent() has to accept a null entry.
QWidget* logPathNote(const OptionalText& logPath) {
    return logPath ? titledText("Log dosyası", displayPath(*logPath)) : nullptr;
}

} // namespace

void showSaveError(QWidget* owner, const LoggedFailure& error) {
    auto* dialog = new Dialog(owner, "Öğrenci kaydedilemedi", dialogWidth);
    dialog->setContent({
        new Banner(StudentSaveService::friendlyMessage(error.failure), Banner::Tone::Danger),
        titledText("Teknik ayrıntı", error.failure.message()),
        logPathNote(error.logPath),
    });
    if (error.logPath) {
        dialog->addButton(textButton("Log yolunu kopyala", "content_copy", [owner, path = *error.logPath] {
            copyToClipboard(owner, displayPath(path), "Log yolu kopyalandı.");
        }));
    }
    dialog->addDefaultButton("Tamam", {}, [dialog] { dialog->finish(); });
    dialog->open();
}

void showSavedWithFailure(QWidget* owner, const QString& message, const OptionalText& logPath,
                          Callback onClosed) {
    auto* dialog = new Dialog(owner, "Öğrenci kaydedildi", dialogWidth);
    dialog->setContent({new Banner(message, Banner::Tone::Warning), logPathNote(logPath)});
    dialog->setOnDismissed(std::move(onClosed));
    // The button leaves through dismiss(), so onClosed is bound once, as the dismissal callback,
    // and needs no second call here.
    dialog->addDefaultButton("Tamam", {}, [dialog] { dialog->dismiss(); });
    dialog->open();
}

void confirmOrderSent(QWidget* owner, const QString& recipient, std::function<void(bool)> onAnswer) {
    auto* dialog = new Dialog(owner, "Kart siparişi gönderimi", dialogWidth);
    dialog->setContent({text(
        QString(
            "WhatsApp Web satıcı numarası için açıldı.\nAlıcı: %1\n\nMesajı WhatsApp üzerinden gönderdiyseniz onaylayın. Henüz göndermediyseniz sipariş Kart Satış Merkezi’nde “satıcıya gönderilmedi” olarak kalır.")
            .arg(recipient))});
    // Dismissal answers no, so a stray click beside the dialog must not count as one.
    dialog->setDismissedByOutsideClick(false);
    dialog->setOnDismissed([onAnswer] { onAnswer(false); });
    dialog->addCancelButton("Henüz göndermedim");
    // Yes leaves through finish() and not dismiss(), because the dismissal callback is bound to
    // the answer no.
    dialog->addDefaultButton("Gönderildi", "mark_email_read", [dialog, onAnswer] {
        dialog->finish();
        onAnswer(true);
    });
    dialog->open();
}

} // namespace merovia
