/*
 * Lets the office edit a pupil's account, take payments and cancel them in one dialog. load()
 * reads account and payments together, fills the form and the history, and showBalance() then sets
 * the fees in the form against the paid sum of that load. Saving, paying and cancelling run as
 * tasks and meet in followUp(), which reloads everything, so the view follows the store and is not
 * patched by hand. hasChanged_ gathers whether the rows behind the dialog have to be read again
 * when it closes.
 */
#include "features/finance/presentation/student_finance_dialog.h"

#include "core/logging/runtime_log_service.h"
#include "features/finance/presentation/account_form.h"
#include "features/finance/presentation/payment_form.h"
#include "features/finance/presentation/receipt_dialog.h"
#include "ui/kit.h"

namespace merovia {
namespace {

using namespace ui;

/// A pupil's school year as it is stored.
struct StoredFees {
    FinanceAccount account;
    std::vector<FinancePayment> payments;

    static StoredFees read(const QString& schoolYear, Id studentId) {
        const FinanceRepository repository;
        // A pupil without a stored account gets one with just the pupil and the year set, so the
        // form has something to edit and the first save knows whose account it is.
        const FinanceAccount blank = {.studentId = studentId, .schoolYear = schoolYear};
        return {repository.getAccount(schoolYear, studentId).value_or(blank),
                repository.getPayments(schoolYear, studentId)};
    }

    // A cancelled payment stays in the list but counts as zero: 50000 and a cancelled 20000 give
    // 50000 cents.
    Cents paidCents() const {
        Cents sum = 0;
        for (const FinancePayment& payment : payments)
            sum += payment.isCancelled ? 0 : payment.amountCents;
        return sum;
    }
};

QString detailsOf(const FinancePayment& payment) {
    // A stored date that can't be parsed is shown as it stands, so the payment still has its line.
    const auto date = Timestamp::tryParse(payment.paymentDate);
    return QString("%1 • %2 • Makbuz: %3")
        .arg(date ? displayDate(date->toLocal().date()) : payment.paymentDate, payment.paymentMethod,
             orDash(payment.receiptNo));
}

/// The account at the left; the balance, a new payment and the earlier ones at the right.
class StudentFinanceDialog : public Dialog {
public:
    StudentFinanceDialog(QWidget* owner, const FinancePeriod& period, const StudentSummary& student);

    bool hasChanged() const { return hasChanged_; }

private:
    void load();
    void showBalance();
    CardRow rowOf(const FinancePayment& payment);
    void saveAccount();
    void addPayment(NewPayment payment);
    void askToCancel(Id paymentId);
    void cancelPayment(Id paymentId);
    void followUp(const FeeDesk::Outcome& outcome);

    Id studentId_;
    QString schoolYear_;
    FeeDesk desk_;
    // The sum of the last load, kept so that showBalance() can run on a change in the form without
    // reading the payments again.
    Cents paidCents_ = 0;
    // Once set it stays set, whatever happens later in the dialog.
    bool hasChanged_ = false;
    AccountForm* accountForm_;
    Label* balance_ = text({}, TextStyle::Heading);
    Card* balanceCard_ = new Card(balance_, theme::gap);
    PaymentForm* paymentForm_;
    CardList* history_ = new CardList("receipt_long", "Henüz ödeme kaydı yok.");
    LoadView* loadView_;
    Button* closeButton_;
};

StudentFinanceDialog::StudentFinanceDialog(QWidget* owner, const FinancePeriod& period,
                                           const StudentSummary& student)
    : Dialog(owner, student.pupil.fullName() + " • " + period.schoolYear(), 1100),
      studentId_(student.id),
      schoolYear_(period.schoolYear()),
      desk_(period.schoolName, student.pupil) {
    // The first callback recalculates the balance from the form's present content, the second
    // stores it.
    accountForm_ = new AccountForm([this] { showBalance(); }, [this] { saveAccount(); });
    paymentForm_ = new PaymentForm(student.guardianName.value_or(""),
                                   [this](NewPayment payment) { addPayment(std::move(payment)); });
    history_->fitToRows();
    auto* payments =
        column({balanceCard_, paymentForm_, text("Ödeme Geçmişi", TextStyle::Title), history_, stretch()});
    loadView_ = new LoadView(row({grow(column({accountForm_, stretch()})), grow(payments)}, 3 * theme::gap));
    setContent({loadView_});
    // The forms may hold entries that are not saved yet, which a stray click beside the dialog
    // would discard.
    setDismissedByOutsideClick(false);
    // Kept as a member because cancelPayment() shows its progress on this button; a history row is
    // rebuilt by each load and offers no lasting one.
    closeButton_ = addCancelButton("Kapat");
    load();
}

void StudentFinanceDialog::load() {
    // The reading step works on copies of the year and the id and leaves the dialog's members
    // alone. Widgets are touched in the second step.
    loadView_->load([year = schoolYear_, id = studentId_] { return StoredFees::read(year, id); },
                    [this](const StoredFees& stored) {
                        // The sum and the form's account have to be in place before showBalance(),
                        // which reads both.
                        paidCents_ = stored.paidCents();
                        accountForm_->setAccount(stored.account, paidCents_);
                        history_->setRecords(stored.payments, [this](const FinancePayment& payment) {
                            return rowOf(payment);
                        });
                        showBalance();
                    });
}

// With a net fee of 1000000 and 400000 cents paid, 600000 remain, in the danger colour. Zero or
// less, as after an overpayment, takes the success colour. When the form yields no fees, a dash in
// the muted colour stands in, so that the placeholder 0 is not taken for a settled account.
void StudentFinanceDialog::showBalance() {
    const std::optional<FeeAmounts> fees = accountForm_->fees();
    const Cents remaining = fees ? fees->netFee() - paidCents_ : 0;
    const QColor color = !fees ? theme::muted : remaining > 0 ? theme::danger : theme::success;
    balance_->setText("Kalan: " + (fees ? groupedMoney(remaining) : "-"));
    balance_->colored(color);
    balanceCard_->colored(theme::tint(color, 0.07));
}

CardRow StudentFinanceDialog::rowOf(const FinancePayment& payment) {
    CardRow row = {
        .icon = payment.isCancelled ? "cancel" : "check_circle",
        .color = payment.isCancelled ? theme::muted : theme::success,
        .title = groupedMoney(payment.amountCents),
        .isTitleStruckOut = payment.isCancelled,
        .lines = {detailsOf(payment)},
    };
    // A cancelled payment carries a chip in place of the button, so it can't be cancelled a second
    // time from here. The button captures the id by value, because the payment itself is just a
    // reference during this call.
    if (payment.isCancelled)
        row.chips = {{"İptal", theme::danger}};
    else
        row.actions = {{"Ödemeyi iptal et", "undo", [this, id = payment.id] { askToCancel(id); },
                        ButtonKind::Icon, theme::danger}};
    return row;
}

// Saving and paying disable each other's button while they run, since both end in a reload of the
// same form and history.
void StudentFinanceDialog::saveAccount() {
    Task(this)
        .busy(accountForm_->saveButton())
        .disables({paymentForm_->addButton()})
        .onFailure([this](const Failure& failure) {
            showFailure(this, failure.message());
            // Shows the account as it is now, for the change to be made again over it.
            if (failure.is<StaleRecordError>()) {
                // The stored account differs from what was read, so the rows outside may be
                // outdated too, although nothing was saved here.
                hasChanged_ = true;
                load();
            }
        })
        .run([desk = desk_, account = accountForm_->account()] { return desk.saveAccount(account); },
             [this](const FeeDesk::Outcome& outcome) { followUp(outcome); });
}

void StudentFinanceDialog::addPayment(NewPayment payment) {
    // The form does not settle whose payment it is. Pupil and year are filled in before the task
    // copies the payment.
    payment.studentId = studentId_;
    payment.schoolYear = schoolYear_;
    Task(this)
        .busy(paymentForm_->addButton())
        .disables({accountForm_->saveButton()})
        .run([desk = desk_, payment] { return desk.takePayment(payment); },
             [this](const FeeDesk::Outcome& outcome) {
                 // Reached once the payment is stored, even if its queueing or its receipt failed.
                 // Emptying the form keeps the same payment from being entered twice.
                 paymentForm_->clear();
                 followUp(outcome);
             });
}

void StudentFinanceDialog::askToCancel(Id paymentId) {
    const Question question = {
        .title = "Tahsilatı iptal et",
        .text = "İşlem geçmişte gösterilir ve tutar öğrenci tahsilatından düşülür.",
        .confirmLabel = "İptali onayla",
        .isDestructive = true,
    };
    confirm(this, question, [this, paymentId] { cancelPayment(paymentId); });
}

void StudentFinanceDialog::cancelPayment(Id paymentId) {
    // Goes straight to the repository, which yields no outcome. The empty one passed on makes
    // followUp() mark the change and reload, with no receipt and no message.
    Task(this)
        .busy(closeButton_)
        .failurePrefix("Tahsilat iptal edilemedi: ")
        .run([paymentId] { FinanceRepository().cancelPayment(paymentId); }, [this] { followUp({}); });
}

// Called after the change has been stored, so it marks and reloads before it looks at what failed.
// A failure in the outcome does not undo the change.
void StudentFinanceDialog::followUp(const FeeDesk::Outcome& outcome) {
    hasChanged_ = true;
    load();
    if (outcome.receipt)
        openReceiptDialog(this, *outcome.receipt);

    // Both later steps can fail for one payment. Each failure is logged by itself, but the user
    // gets one message with a line for each.
    QStringList problems;
    const auto report = [&problems](const QString& prefix, const std::optional<Failure>& failure) {
        if (!failure)
            return;
        RuntimeLogService::postError("ASYNC", *failure);
        problems << prefix + failure->message();
    };
    report("Kaydedildi, ancak eşleştirme kuyruğuna alınamadı: ", outcome.outboxFailure);
    report("Ödeme kaydedildi, ancak makbuz oluşturulamadı: ", outcome.receiptFailure);
    if (!problems.isEmpty())
        showFailure(this, problems.join('\n'));
}

} // namespace

void openStudentFinance(QWidget* owner, const FinancePeriod& period, const StudentSummary& student,
                        const RowReloader& reloadRows) {
    auto* dialog = new StudentFinanceDialog(owner, period, student);
    // The rows are reloaded once on closing, however many changes were made, and not at all
    // without one. The callback copies reloadRows, because it runs after this function has
    // returned.
    dialog->setOnDismissed([dialog, reloadRows] {
        if (dialog->hasChanged())
            reloadRows({});
    });
    dialog->open();
}

} // namespace merovia
