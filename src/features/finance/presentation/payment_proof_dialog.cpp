#include "features/finance/presentation/payment_proof_dialog.h"

#include "base/files.h"
#include "ui/file_dialogs.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

constexpr const char* chooseFileLabel = "PDF dekont seç";

Vocabulary studentChoices(const std::vector<AccountStanding>& accounts) {
    Vocabulary choices;
    for (const AccountStanding& account : accounts)
        choices.push_back(
            {QString::number(account.id), account.pupil.fullName() + " · " + orDash(account.pupil.schoolNo)});
    return choices;
}

QByteArray readDocument(const QString& path) {
    if (QFileInfo(path).size() > NewPaymentProof::maximumBytes)
        throw ArgumentError("PDF en fazla 5 MB olabilir.");
    return readFile(path);
}

} // namespace

PaymentProofDialog::PaymentProofDialog(QWidget* owner, const std::vector<AccountStanding>& accounts,
                                       std::function<void(const NewPaymentProof&)> onEntered)
    : Dialog(owner, "Dekont ekle", 540), onEntered_(std::move(onEntered)) {
    student_ = new LookupField({.label = "Öğrenci",
                                .choices = studentChoices(accounts),
                                .hint = "Ad veya okul numarası",
                                .check = required("Öğrenci seçin.")});
    amount_ = new PositiveAmountField("Tutarı kontrol edin.");
    reference_ = new TextField({.label = "Banka işlem referansı",
                                .maximumLength = NewPaymentProof::maximumReferenceLength,
                                .check = required("Banka referansını girin.")});
    date_ = new PastDayButton("Ödeme tarihi · ");
    fileButton_ = outlinedButton(chooseFileLabel, "picture_as_pdf", [this] { chooseFile(); });
    error_ = new Banner;
    setContent({student_, evenRow({amount_, reference_}), evenRow({date_, fileButton_}), error_});
    addCancelButton();
    submitButton_ = addDefaultButton("Onaya gönder", "send", [this] { submit(); });
}

void PaymentProofDialog::chooseFile() {
    chooseFileToOpen(this, {chooseFileLabel, "PDF (*.pdf)"}, [this](const QString& path) { loadFile(path); });
}

void PaymentProofDialog::loadFile(const QString& path) {
    const auto refuse = [this](const Failure& failure) {
        setFile({}, {});
        error_->setMessage(failure.message(), Banner::Tone::Danger);
    };
    Task(this)
        .busy(fileButton_)
        .disables({submitButton_})
        .onFailure(refuse)
        .run([path] { return readDocument(path); },
             [this, path](const QByteArray& content) { setFile(QFileInfo(path).fileName(), content); });
}

void PaymentProofDialog::setFile(const QString& name, const QByteArray& content) {
    fileName_ = name;
    document_ = content;
    fileButton_->setText(name.isEmpty() ? chooseFileLabel : name);
    error_->clear();
}

void PaymentProofDialog::submit() {
    if (!validateFields(this))
        return;
    if (fileName_.isEmpty()) {
        error_->setMessage("PDF dekont seçin.", Banner::Tone::Danger);
        return;
    }
    finish();
    onEntered_({
        .studentId = student_->value().toLongLong(),
        .amountCents = amount_->cents(),
        .paymentDate = date_->day(),
        .bankReference = reference_->value(),
        .fileName = fileName_,
        .document = document_,
    });
}

} // namespace merovia
