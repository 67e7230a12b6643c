/*
 * Lists the pupils' accounts as cards and narrows them by payment status and class. present()
 * takes over a new period, rebuilds the class choices and has rowOf() make the cards. A changed
 * filter goes through applyFilters(), which only gives the list a new test by row index. Cards,
 * their handlers and that test all read from listed_, so it has to match the list's records.
 */
#include "features/finance/presentation/accounts_panel.h"

#include "features/finance/presentation/guardian_contact.h"
#include "features/finance/presentation/student_finance_dialog.h"
#include "ui/kit.h"

#include <set>

namespace merovia {
namespace {

using namespace ui;

// Serves both filters: it names the first status filter, and applyFilters() takes it as no limit
// on the class.
constexpr const char* everything = "TÜMÜ";
constexpr int filterWidth = 200;

struct StatusFilter {
    const char* name;
    bool (*passes)(const AccountStanding& account);
};

// The statuses are not exclusive: an overdue account with money remaining passes both the second
// and the third test.
const StatusFilter statusFilters[] = {
    {everything, [](const AccountStanding&) { return true; }},
    {"GECİKEN", [](const AccountStanding& account) { return account.overdueDays > 0; }},
    {"BORÇLU", [](const AccountStanding& account) { return account.remainingCents() > 0; }},
    {"ÖDENDİ",
     [](const AccountStanding& account) {
         // An account without an annual fee also has nothing remaining, but it does not count as
         // paid. With fee 0 and remaining 0 it is found only under the first filter, unless it has
         // overdue days.
         return account.fees.annualFeeCents > 0 && account.remainingCents() <= 0;
     }},
};

Vocabulary statusChoices() {
    Vocabulary choices;
    for (const StatusFilter& filter : statusFilters)
        choices.push_back({filter.name, filter.name});
    return choices;
}

Vocabulary classChoices(const std::vector<AccountStanding>& accounts) {
    // The set drops repeated labels and sorts them as text, so "10-A" comes before "9-A".
    std::set<QString> labels;
    for (const AccountStanding& account : accounts)
        labels.insert(account.pupil.classLabel());
    Vocabulary choices = {{everything, everything}};
    for (const QString& label : labels)
        choices.push_back({label, label});
    return choices;
}

QString detailsOf(const AccountStanding& account) {
    QString line = "No: " + orDash(account.pupil.schoolNo) + " • " + account.pupil.classLabel() +
                   " • Ödenen: " + groupedMoney(account.paidCents);
    if (account.overdueDays > 0)
        line += QString(" • %1 gün gecikmiş").arg(account.overdueDays);
    return line;
}

} // namespace

AccountsPanel::AccountsPanel(RowReloader reloadRows) : reloadRows_(std::move(reloadRows)) {
    const auto filter = [this](const QString& label, const Vocabulary& choices) {
        auto* field = new ChoiceField(
            {.label = label, .choices = choices, .onChange = [this](const QString&) { applyFilters(); }});
        field->setFixedWidth(filterWidth);
        return field;
    };
    statusFilter_ = filter("Durum", statusChoices());
    classFilter_ = filter("Sınıf", classChoices({}));
    // Both filters must exist by now, because applyFilters() reads the two of them.
    resetFilters();
    setLayout(column({
        row({statusFilter_, classFilter_, stretch(), aligned(count_, Qt::AlignBottom)}),
        grow(list_),
    }));
}

void AccountsPanel::resetFilters() {
    statusFilter_->setValue(everything);
    classFilter_->setValue(everything);
    applyFilters();
}

void AccountsPanel::present() {
    classFilter_->setChoices(classChoices(period()->accounts));
    // An empty value is not the key for all classes; applyFilters() would look for pupils whose
    // class label is empty.
    if (classFilter_->value().isEmpty())
        classFilter_->setValue(everything);
    // The rows are made once per period and a filter only chooses among them, so that it stays quick with
    // thousands of pupils.
    listed_ = period();
    // rowOf() keeps references to the accounts it is given, which is why listed_ is replaced
    // first.
    list_->setRecords(listed_->accounts, [this](const AccountStanding& account) { return rowOf(account); });
    showCount();
}

void AccountsPanel::applyFilters() {
    // The choices are made from this same table, so the chosen name has an entry. The iterator can
    // be kept in the test because the table lasts as long as the program.
    const auto status = std::ranges::find(statusFilters, statusFilter_->value(),
                                          [](const StatusFilter& filter) { return QString(filter.name); });
    const QString classLabel = classFilter_->value();
    // The list holds a row for each of the listed accounts, in their order.
    list_->setFilter([this, status, classLabel](size_t index) {
        const AccountStanding& account = listed_->accounts[index];
        return status->passes(account) &&
               (classLabel == everything || account.pupil.classLabel() == classLabel);
    });
    showCount();
}

void AccountsPanel::showCount() {
    count_->setContent({QString("%1 öğrenci").arg(list_->shownCount()), theme::primary, "groups"});
}

// The account must belong to listed_, as the handlers made here hold a reference to it and not a
// copy.
CardRow AccountsPanel::rowOf(const AccountStanding& account) {
    // Thousands of rows share these texts.
    static const RowAction summary = {"Veli ödeme özeti", "summarize", {}, ButtonKind::Icon, theme::muted};
    static const RowAction reminder = {
        "Veliye WhatsApp Web bildirimi", "chat", {}, ButtonKind::Icon, theme::success};
    static const RowAction iban = {
        "Veliye WhatsApp ile IBAN gönder", "account_balance", {}, ButtonKind::Icon};

    // Zero or an overpaid, negative remainder counts as not owing: the sum turns green and only
    // the summary is offered.
    const bool owes = account.remainingCents() > 0;
    // The three icon places match the most actions a row can get below.
    CardRow row = {
        .isNumbered = true,
        .color = account.overdueDays > 0 ? theme::danger : theme::primary,
        .title = account.pupil.fullName(),
        .lines = {detailsOf(account)},
        .trailing = groupedMoney(account.remainingCents()),
        .trailingColor = owes ? theme::danger : theme::success,
        .iconButtonPlaces = 3,
        // The listed period keeps the account for as long as its row is shown.
        .onActivate = [this, &account] { openStudentFinance(this, *listed_, account, reloadRows_); },
    };
    // Copies the shared look into the row and gives only that copy a handler, so the static
    // actions stay free of any account. The GuardianContact is made at the press.
    const auto offer = [&](const RowAction& look, void (GuardianContact::*action)() const) {
        row.actions.push_back(look);
        row.actions.back().onPress = [this, &account, action] {
            (GuardianContact(this, listed_, account).*action)();
        };
    };
    offer(summary, &GuardianContact::openSummary);
    if (owes) {
        offer(reminder, &GuardianContact::openWhatsAppReminder);
        offer(iban, &GuardianContact::openWhatsAppIban);
    }
    return row;
}

} // namespace merovia
