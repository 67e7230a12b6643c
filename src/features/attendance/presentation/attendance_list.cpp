/*
 * Keeps a day's marks and shows them through a small pool of cards that are reused while
 * scrolling. Rows, marks, change flags and search texts run in parallel by index, and `shown_`
 * holds the indices that pass the search. A change of rows, search, size or scroll position ends
 * in `placeCards`, which hands the cards in view their pupils. Edits come back through `takeEdit`,
 * which finds the mark by the pupil's id, since a card has no fixed index.
 */
#include "features/attendance/presentation/attendance_list.h"

#include "core/format/person_name.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace merovia {
namespace {

// 62 for the card and 8 for the space below it: position 3 begins at 210.
constexpr int pitch = AttendanceCard::cardHeight + 8;

QString searchTextOf(const DailyAttendanceRow& row) {
    const QStringList values = {
        QString::number(row.id), row.schoolNo.value_or(""), row.firstName,           row.lastName,
        row.level.value_or(""),  row.branch.value_or(""),   row.status.value_or(""), row.note.value_or(""),
    };
    return foldForSearch(values.join(u' '));
}

} // namespace

AttendanceList::AttendanceList(AttendanceNotes notes, Callback onChange)
    : notes_(notes),
      onChange_(std::move(onChange)),
      placeholder_(new ui::Placeholder("person_search", "Gösterilecek öğrenci bulunamadı.")) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);
    placeholder_->setParent(viewport());
}

// Until `applySearch` runs, `shown_` still holds indices into the former rows, so no card may be
// placed before the lists are filled again.
void AttendanceList::setRows(std::vector<DailyAttendanceRow> rows) {
    rows_ = std::move(rows);
    marks_.clear();
    isChanged_.assign(rows_.size(), false);
    searchTexts_.clear();
    for (const DailyAttendanceRow& row : rows_) {
        marks_.push_back({
            .studentId = row.id,
            .status = row.status.value_or(AttendanceStatus::present),
            .note = notes_ == AttendanceNotes::Editable ? OptionalText(row.note.value_or("")) : std::nullopt,
        });
        searchTexts_ << searchTextOf(row);
    }
    applySearch();
    reportChange();
}

QString AttendanceList::nameOf(Id studentId) const {
    const auto row = std::ranges::find(rows_, studentId, &DailyAttendanceRow::id);
    return row == rows_.end() ? QString() : fullName(row->firstName, row->lastName);
}

void AttendanceList::setSearch(const QString& text) {
    search_ = foldForSearch(text.trimmed());
    applySearch();
}

// Reaches all pupils who pass the search, also those scrolled out of view, and leaves their notes
// alone. They count as changed even if they were present before.
void AttendanceList::markShownAsPresent() {
    for (const size_t index : shown_) {
        marks_[index].status = AttendanceStatus::present;
        isChanged_[index] = true;
    }
    placeCards();
    reportChange();
}

void AttendanceList::resizeEvent(QResizeEvent*) {
    placeholder_->setGeometry(viewport()->rect());
    // Two cards more than fit whole, as one may be cut off at either edge: a height of 562 has
    // room for 8 but can touch 10. Cards are kept when the list shrinks.
    while (std::ssize(cards_) < viewport()->height() / pitch + 2) {
        cards_.push_back(new AttendanceCard(notes_, [this](const AttendanceMark& mark) { takeEdit(mark); }));
        cards_.back()->setParent(viewport());
    }
    placeCards();
}

// The cards are placed anew from the scroll value, so the distance moved is not needed.
void AttendanceList::scrollContentsBy(int, int) {
    placeCards();
}

// Tab enters at the first pupil in view. A click or a plain `setFocus()` leaves the keyboard with
// the list itself.
void AttendanceList::focusInEvent(QFocusEvent* event) {
    const bool isByTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (isByTab && !shown_.empty())
        scrollTo(verticalScrollBar()->value() / pitch)->editors().front()->setFocus(event->reason());
}

void AttendanceList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        passFocusOn(false);
    else
        QAbstractScrollArea::keyPressEvent(event);
}

bool AttendanceList::focusNextPrevChild(bool forward) {
    QWidget* focused = window()->focusWidget();
    const auto* card = ui::enclosing<AttendanceCard>(focused);
    if (!card)
        return passFocusOn(forward);

    const auto isInCard = [&](size_t index) { return rows_[index].id == card->studentId(); };
    const qsizetype position = std::ranges::find_if(shown_, isInCard) - shown_.begin();
    const qsizetype perCard = card->editors().size();
    // Numbers the fields through all shown pupils. With two per card, Tab from the note at
    // position 3 gives 3 * 2 + 1 + 1 = 8, the status at position 4; going back from field 0 gives
    // -1 and leaves the list.
    const qsizetype next = position * perCard + card->editors().indexOf(focused) + (forward ? 1 : -1);
    if (next < 0 || next >= std::ssize(shown_) * perCard)
        return passFocusOn(forward);
    QWidget* editor = scrollTo(static_cast<int>(next / perCard))->editors().at(next % perCard);
    editor->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// A pupil who is no longer among the marks is ignored. The cards need no update, as the edited one
// shows the change already.
void AttendanceList::takeEdit(const AttendanceMark& mark) {
    const auto held = std::ranges::find(marks_, mark.studentId, &AttendanceMark::studentId);
    if (held == marks_.end())
        return;
    *held = mark;
    isChanged_[held - marks_.begin()] = true;
    reportChange();
}

std::vector<AttendanceMark> AttendanceList::changedMarks() const {
    std::vector<AttendanceMark> changed;
    for (size_t index = 0; index < marks_.size(); ++index) {
        if (isChanged_[index])
            changed.push_back(marks_[index]);
    }
    return changed;
}

// Compares status and note with what was sent, so an edit made while the save was running keeps
// its flag.
void AttendanceList::forgetChanges(const std::vector<AttendanceMark>& stored) {
    for (const AttendanceMark& mark : stored) {
        const auto held = std::ranges::find(marks_, mark.studentId, &AttendanceMark::studentId);
        if (held != marks_.end() && held->status == mark.status && held->note == mark.note)
            isChanged_[held - marks_.begin()] = false;
    }
}

void AttendanceList::reportChange() {
    if (onChange_)
        onChange_();
}

void AttendanceList::applySearch() {
    shown_.clear();
    for (qsizetype index = 0; index < searchTexts_.size(); ++index) {
        if (searchTexts_[index].contains(search_))
            shown_.push_back(index);
    }
    placeholder_->setVisible(shown_.empty());
    // Alone this would not be enough: a scroll bar that is at 0 already reports no change, so the
    // cards are placed explicitly as well.
    verticalScrollBar()->setValue(0);
    placeCards();
}

// With 20 pupils and a height of 600 the scroll range ends at 20 * 70 - 600 = 800. Scrolled to
// 150, the first position is 2 and its card lies at 140 - 150 = -10, partly above the edge.
void AttendanceList::placeCards() {
    const int shownCount = static_cast<int>(shown_.size());
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setMaximum(std::max(0, shownCount * pitch - viewport()->height()));

    const int scrolled = verticalScrollBar()->value();
    const int first = scrolled / pitch;
    for (int position = first; position < first + std::ssize(cards_); ++position) {
        AttendanceCard* card = cardAt(position);
        const bool isUsed = position < shownCount;
        // What is typed next must not land with the pupil who takes this card over.
        const bool changesPupil = !isUsed || card->studentId() != rows_[shown_[position]].id;
        if (changesPupil && card->isAncestorOf(window()->focusWidget()))
            setFocus();
        if (isUsed) {
            card->display(position + 1, rows_[shown_[position]], marks_[shown_[position]]);
            card->setGeometry(0, position * pitch - scrolled, viewport()->width(),
                              AttendanceCard::cardHeight);
        }
        card->setVisible(isUsed);
    }
}

/// A pupil keeps the same card for as long as it is in view, and with it the keyboard.
AttendanceCard* AttendanceList::cardAt(int position) const {
    // With 10 cards, position 12 uses card 2. Scrolling by one position therefore changes the
    // pupil of a single card.
    return cards_[position % cards_.size()];
}

// Scrolls no further than needed to show the whole card. At height 600 and scroll value 150,
// position 12 (top 840) moves it to 840 + 70 - 600 = 310, and position 1 moves it back to 70. The
// move places the cards at once, so the card returned already shows the pupil.
AttendanceCard* AttendanceList::scrollTo(int position) {
    const int top = position * pitch;
    const int scrolled = verticalScrollBar()->value();
    verticalScrollBar()->setValue(std::min(top, std::max(scrolled, top + pitch - viewport()->height())));
    return cardAt(position);
}

// Taking the focus first lets Qt search on from the list and not from a field inside it. The
// cards' fields accept focus by click only, so that search passes them by.
bool AttendanceList::passFocusOn(bool forward) {
    setFocus();
    return QAbstractScrollArea::focusNextPrevChild(forward);
}

} // namespace merovia
