/*
 * Shows the fee totals of one school year above a list with a card for each pupil, and opens a
 * pupil's account from its card. A load asks the client for one overview, and that single answer
 * fills the year field, the three figures and the list. When an account dialog ends, it hands back
 * a payment that got no answer, which is kept by pupil and offered the next time that account is
 * opened.
 */
#include "features/remote/presentation/remote_finance_screen.h"

#include "features/remote/presentation/remote_finance_dialog.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

QString amountText(Cents cents) {
    return money(cents, MoneyStyle::Point);
}

QWidget* figure(const QString& label, Cents cents, const QColor& color) {
    // Wrapping is off so that a sum is not split from its label.
    Label* sum = text(label + amountText(cents), TextStyle::Strong)->colored(color);
    sum->setWordWrap(false);
    return (new Card(sum, 10))->colored(theme::tint(color));
}

} // namespace

RemoteFinanceScreen::RemoteFinanceScreen(const ServerLink& link)
    : Page("Aidat ve Ödeme Takibi"),
      client_(link),
      figures_(new Slot),
      list_(new CardList("payments", "Aktif öğrenci bulunmuyor.")),
      loadView_(new LoadView(list_, "Aidat bilgileri açılamadı:\n")) {
    // Reads the field when it runs, so the same callback serves the submitted field, the button
    // and the first load.
    const auto reload = [this] { load(year_->trimmed()); };
    year_ = new TextField({.label = "Eğitim dönemi", .onSubmit = reload});
    year_->setFixedWidth(180);
    // Clears the totals, which would otherwise stand above an error that belongs to another
    // request.
    loadView_->setOnFailure([this](const Failure&) { figures_->setContent(stretch()); });

    // The bar stays after a failure, so that a mistyped year can be corrected.
    setBody(column({
        card({row({year_, aligned(outlinedButton("Yenile", "refresh", reload), Qt::AlignBottom),
                   grow(column({stretch(), figures_}, 0))})}),
        grow(loadView_),
    }));
    // Comes last because the load reads year_ and reports into the views built above.
    reload();
}

void RemoteFinanceScreen::load(const QString& schoolYear) {
    loadView_->load([client = client_, schoolYear] { return client.feeOverview(schoolYear); },
                    [this](const RemoteFeeOverview& overview) { showOverview(overview); });
}

// Sums whole cents, and the rest is the difference of the two sums, so one pupil's overpayment
// offsets another's debt: net fees of 1000 and 1000 with 1200 and 500 paid leave 2000 - 1700 =
// 300.
void RemoteFinanceScreen::showOverview(const RemoteFeeOverview& overview) {
    Cents charged = 0;
    Cents paid = 0;
    for (const StudentSummary& student : overview.students) {
        charged += student.fees.netFee();
        paid += student.paidCents;
    }
    // The field takes the year named in the answer, so the next refresh asks for the year on
    // screen.
    year_->setValue(overview.schoolYear);
    figures_->setContent(wrap({
        figure("Tahakkuk: ", charged, theme::primary),
        figure("Tahsilat: ", paid, theme::success),
        figure("Kalan: ", charged - paid, theme::warning),
    }));
    list_->setRecords(overview.students,
                      [&](const StudentSummary& student) { return rowOf(student, overview.schoolYear); });
}

CardRow RemoteFinanceScreen::rowOf(const StudentSummary& student, const QString& schoolYear) {
    const PupilLabel& pupil = student.pupil;
    const auto openAccount = [this, student, schoolYear] {
        // Looked up on the press and not when the card is built, so a payment left by an earlier
        // dialog is found even if the list was not read again.
        const auto unconfirmed = unconfirmedPayments_.find(student.id);
        const auto onEnd = [this, studentId = student.id,
                            schoolYear](const RemoteFinanceDialog::Ending& ending) {
            // An ending without such a payment removes the old entry, so a settled one is not
            // offered again.
            if (ending.unconfirmedPayment)
                unconfirmedPayments_[studentId] = *ending.unconfirmedPayment;
            else
                unconfirmedPayments_.erase(studentId);
            // Reloads the year the card belongs to, whatever has been typed into the field since.
            if (ending.isListStale)
                load(schoolYear);
        };
        const std::optional<RemotePayment> offered =
            unconfirmed == unconfirmedPayments_.end() ? std::nullopt : std::optional(unconfirmed->second);
        (new RemoteFinanceDialog(this, client_, student, schoolYear, offered, onEnd))->open();
    };
    return {
        .initials = pupil.firstName.left(1) + pupil.lastName.left(1),
        .title = pupil.fullName(),
        .lines = {QString("No: %1 • %2 • Ödenen: %3")
                      .arg(orDash(pupil.schoolNo), pupil.classLabel(), amountText(student.paidCents))},
        .trailing = amountText(student.remainingCents()),
        .trailingColor = student.remainingCents() > 0 ? theme::danger : theme::success,
        .onActivate = openAccount,
    };
}

} // namespace merovia
