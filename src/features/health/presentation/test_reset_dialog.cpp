/*
 * Builds a dialog whose confirm button stays disabled until the typed text matches a fixed word,
 * and which finishes before it runs the callback it was given.
 */
#include "features/health/presentation/test_reset_dialog.h"

#include "ui/kit.h"

namespace merovia {

using namespace ui;

TestResetDialog::TestResetDialog(QWidget* owner, Callback onConfirmed)
    : Dialog(owner, "Deneme verilerini sifirla", 520) {
    static const QString confirmationWord = "SIFIRLA";
    // Spaces at the ends and letter case are forgiven: " sifirla " matches, since QString::toUpper
    // ignores the locale and turns i into a plain I. The button is assigned further down, so this
    // may run only after that.
    const auto checkWord = [this](const QString& typed) {
        confirmButton_->setEnabled(typed.trimmed().toUpper() == confirmationWord);
    };
    setContent({
        new Banner(
            "Bir sonraki program acilisinda veritabani, ogrenci ve cagri fotograflari, raporlar ve veritabani yedekleri kalici olarak silinecek. Hata loglari korunacak.",
            Banner::Tone::Danger),
        new TextField(
            {.label = "Onaylamak icin SIFIRLA yazin:", .hint = confirmationWord, .onChange = checkWord}),
    });
    addCancelButton("Vazgec");
    confirmButton_ = addDefaultButton("Sifirlamayi Hazirla", "delete_forever",
                                      [this, onConfirmed = std::move(onConfirmed)] {
                                          finish();
                                          onConfirmed();
                                      });
    confirmButton_->colored(theme::danger)->setEnabled(false);
}

} // namespace merovia
