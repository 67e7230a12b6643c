/*
 * Couples a line edit with a popup list, where the text is a search and `key_` is the value.
 * Typing clears `key_` and filters the choices anew; a picked row, Enter, Tab or a click elsewhere
 * then settles what is meant through choose(), which reports the change. The completer merely
 * displays the rows that Matches has selected, so offerMatches fills that model before it opens
 * the popup.
 */
#include "ui/lookup_field.h"

#include <QAction>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>

namespace merovia::ui {
namespace {

// Switching to another window or opening a popup takes the focus for other reasons and must not
// settle a half-typed search.
bool isLeftByUser(const QFocusEvent& event) {
    return event.reason() == Qt::TabFocusReason || event.reason() == Qt::MouseFocusReason;
}

} // namespace

/// The choices that hold what was typed.
class LookupField::Matches : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(terms.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return terms[index.row()].label;
        // The key travels with its row, so a picked index leads back to a term without comparing
        // labels.
        return role == Qt::UserRole ? terms[index.row()].key : QVariant();
    }

    void filter(const Vocabulary& choices, const QString& typed) {
        // Separators do not count, so "3a" finds "3 / A".
        const auto fold = [](const QString& text) { return foldForSearch(text).remove(u' ').remove(u'/'); };
        // When nothing is left to look for, `wanted` is empty; each label contains the empty
        // string, so the whole list is offered.
        const QString wanted = fold(typed);
        beginResetModel();
        terms.clear();
        for (const Term& term : choices) {
            if (fold(term.label).contains(wanted))
                terms.push_back(term);
        }
        endResetModel();
    }

    Vocabulary terms;
};

LookupField::LookupField(const ChoiceField::Options& options)
    : Field(new QLineEdit, options.label, options.help, options.check),
      choices_(options.choices),
      onChange_(options.onChange),
      matches_(new Matches(this)),
      completer_(new QCompleter(matches_, this)) {
    QLineEdit* edit = lineEdit();
    edit->setProperty("field", true);
    edit->setFixedHeight(theme::controlHeight);
    edit->setPlaceholderText(options.hint);
    edit->installEventFilter(this);
    setValue(options.value);

    QAction* open = edit->addAction(icon("expand_more"), QLineEdit::TrailingPosition);
    open->setText("Listeyi aç");
    connect(open, &QAction::triggered, this, &LookupField::offerMatches);
    // textEdited is emitted for the user's edits but not for setText, so setValue can write a
    // label without clearing the key or reporting a change.
    connect(edit, &QLineEdit::textEdited, this, &LookupField::onTextEdited);
    connect(edit, &QLineEdit::returnPressed, this, &LookupField::chooseWhatIsMeant);

    auto* popup = new QListView;
    popup->setProperty("choices", true);
    popup->setUniformItemSizes(true);
    popup->setEditTriggers(QListView::NoEditTriggers);
    popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tied with setWidget and not with QLineEdit::setCompleter, so the line edit neither opens the
    // popup nor writes completions by itself; offerMatches and setValue do that.
    completer_->setWidget(edit);
    completer_->setPopup(popup);
    // setPopup installs a delegate of its own, so this one has to be set after it.
    popup->setItemDelegate(new QStyledItemDelegate(popup));
    // The completer's own prefix filter would drop "3 / A" for the typed "3a", which Matches has
    // let through.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer_->setMaxVisibleItems(10);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { choose(index.data(Qt::UserRole).toString()); });
}

void LookupField::setValue(const QString& key) {
    key_ = hasKey(choices_, key) ? key : QString();
    lineEdit()->setText(labelOf(choices_, key_));
}

void LookupField::setChoices(Vocabulary choices) {
    choices_ = std::move(choices);
    // With nothing chosen the text is left alone, so a search in progress survives new choices.
    if (!key_.isEmpty())
        setValue(key_);
}

QLineEdit* LookupField::lineEdit() const {
    return static_cast<QLineEdit*>(editor());
}

bool LookupField::eventFilter(QObject*, QEvent* event) {
    // Not for every loss of the keyboard: a screen that is being destroyed loses it too.
    if (event->type() == QEvent::FocusOut && isLeftByUser(*static_cast<QFocusEvent*>(event)))
        chooseWhatIsMeant();

    const bool isArrowDown =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down;
    // A release that ends a drag over the text leaves a selection, and the list stays closed so
    // that it can be used.
    const bool isClick = event->type() == QEvent::MouseButtonRelease && !lineEdit()->hasSelectedText();
    if ((isArrowDown || isClick) && lineEdit()->isEnabled())
        offerMatches();
    // Arrow down is consumed here; all other events go on to the line edit.
    return isArrowDown;
}

void LookupField::offerMatches() {
    const bool isChosen = !key_.isEmpty();
    // With a key chosen the text is its label, and filtering by that would hide the alternatives,
    // so the whole list is shown.
    matches_->filter(choices_, isChosen ? QString() : lineEdit()->text());
    lineEdit()->setFocus();
    if (matches_->terms.empty()) {
        completer_->popup()->hide();
        return;
    }
    completer_->complete();

    const auto chosen = std::ranges::find(matches_->terms, key_, &Term::key);
    // The chosen key is found because setValue and setChoices keep it among the choices and the
    // list is unfiltered then. Otherwise row 0 becomes current, so that Enter takes the first
    // match.
    const int row = isChosen ? static_cast<int>(chosen - matches_->terms.begin()) : 0;
    completer_->popup()->setCurrentIndex(completer_->completionModel()->index(row, 0));
    // The next character typed then replaces the old label and starts a new search.
    if (isChosen)
        lineEdit()->selectAll();
}

void LookupField::choose(const QString& key) {
    completer_->popup()->hide();
    // An invalid index gives an empty key. That, or the key already chosen, changes nothing and is
    // not reported.
    if (key.isEmpty() || key == key_)
        return;
    setValue(key);
    reportChange();
}

void LookupField::onTextEdited() {
    // The first edit after a choice empties the key and reports it; further characters find it
    // empty and stay silent.
    if (!std::exchange(key_, {}).isEmpty())
        reportChange();
    offerMatches();
}

void LookupField::chooseWhatIsMeant() {
    const QAbstractItemView* popup = completer_->popup();
    // An open list means its current row. With the list closed, typed text counts only if the last
    // filtering left exactly one match; with two or more, nothing is chosen.
    if (popup->isVisible())
        choose(popup->currentIndex().data(Qt::UserRole).toString());
    else if (key_.isEmpty() && !isBlank(lineEdit()->text()) && matches_->terms.size() == 1)
        choose(matches_->terms.front().key);
}

void LookupField::reportChange() {
    edited([this] {
        if (onChange_)
            onChange_(key_);
    });
}

} // namespace merovia::ui
