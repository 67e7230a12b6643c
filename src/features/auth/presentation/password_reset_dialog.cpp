/*
 * Leads through a support reset within one dialog. createRequest runs the first step on a worker,
 * showSecondStep puts the request card and the answer field in place of the request button, and
 * applyResponse runs the second step and closes. The functions in Options do the actual work, and
 * the subclass presents the request. response_ and applyButton_ are null until the second step is
 * built, so applyResponse must not be called before that.
 */
#include "features/auth/presentation/password_reset_dialog.h"

#include "features/auth/services/support_signature_verifier.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

// options_ is declared before the widgets and so is filled first. Their texts have to come from
// it, because the parameter has already been moved from.
PasswordResetDialog::PasswordResetDialog(QWidget* owner, Options options)
    : Dialog(owner, "Şifremi Unuttum", 900),
      options_(std::move(options)),
      identifier_(new TextField({.label = "Kullanıcı adı, telefon veya e-posta",
                                 .value = options_.identifier,
                                 .help = options_.identifierHelp,
                                 .icon = "person_search",
                                 .onSubmit = [this] { createRequest(); }})),
      requestButton_(filledButton(options_.requestLabel, options_.requestIcon, [this] { createRequest(); })),
      step_(new Slot),
      failure_(new FailureLine) {
    closeButton_ = addCancelButton("Kapat");
    if (!SupportSignatureVerifier::hasKey()) {
        setContent({(new Card(row({new IconView("info", theme::warning),
                                   grow(text(supportResetUnavailableMessage))}),
                              theme::gap))
                        ->colored(theme::tint(theme::warning))});
        return;
    }
    // The slot lets the second step replace just this part, while the explanation, the identifier
    // and the failure line stay in place.
    step_->setContent(aligned(requestButton_, Qt::AlignLeft));
    setContent({text(options_.explanation, TextStyle::Muted), identifier_, step_, failure_});
}

// The identifier is not validated, so an empty one reaches the request function too. The function
// and the text are copied, which keeps the worker away from the dialog and its widgets.
void PasswordResetDialog::createRequest() {
    Task(this)
        .busy(requestButton_, options_.requestBusyLabel)
        .disables({closeButton_})
        .onFailure(failure_->beginAttempt())
        .run([create = options_.createRequest,
              identifier = identifier_->value()] { return create(identifier); },
             [this](const PasswordResetRequestInfo& request) { showSecondStep(request); });
}

void PasswordResetDialog::showSecondStep(const PasswordResetRequestInfo& request) {
    // The request has been made for this identifier. Locking the field also stops its Enter key
    // from starting another request.
    identifier_->setEnabled(false);
    // The subclass may do more than build widgets here, such as opening a mail program, so this
    // has to run just once for each request.
    Card* requestCard = card(presentRequest(request))
                            ->colored(theme::tint(theme::primary, 0.07), theme::tint(theme::primary, 0.28));
    response_ = new TextArea(
        {.label = "Ostrel Elektronik sıfırlama kodu", .hint = options_.responseHint, .lines = 6});
    applyButton_ = filledButton(options_.applyLabel, "lock_reset", [this] { applyResponse(); });
    step_->setContent(row({grow(requestCard, 4), grow(column({response_, applyButton_, stretch()}), 3)},
                          theme::cardPadding));
    response_->setFocus();
}

void PasswordResetDialog::applyResponse() {
    Task(this)
        .busy(applyButton_, "Doğrulanıyor...")
        .disables({closeButton_})
        .onFailure(failure_->beginAttempt())
        .run([apply = options_.applyResponse, code = response_->value()] { return apply(code); },
             [this](const QString& username) {
                 // The handler may move the focus into the form behind, as the one in LoginForm
                 // does, so the dialog closes first. The failure path doesn't come here and leaves
                 // the code in place for another try.
                 finish();
                 options_.onReset(username);
             });
}

} // namespace merovia
