/*
 * Shows one pupil's mark and lets the user edit it. `display` fills the card from outside, and the
 * editors' callbacks write into the card's own copy of the mark and pass that whole copy on.
 * Number, name and details are not widgets: they are kept as texts and painted beside the status
 * label. The same card serves different pupils in turn, so whatever depends on the pupil has to be
 * set in `display`.
 */
#include "features/attendance/presentation/attendance_card.h"

#include "core/format/person_name.h"
#include <QComboBox>

namespace merovia {

using namespace ui;

namespace {

constexpr int statusWidth = 160;
constexpr int noteWidth = 280;

struct StatusLook {
    const char* icon;
    QColor color;
};

// Present has no branch of its own: it shares the last look with any status that is not known
// here.
StatusLook lookOf(const QString& status) {
    if (status == AttendanceStatus::absent)
        return {"cancel", theme::danger};
    if (status == AttendanceStatus::excused)
        return {"event_busy", theme::primary};
    if (status == AttendanceStatus::late)
        return {"schedule", theme::warning};
    return {"check_circle", theme::success};
}

} // namespace

AttendanceCard::AttendanceCard(AttendanceNotes notes, std::function<void(const AttendanceMark&)> onEdited)
    : statusLabel_(text("Durum", TextStyle::Label)) {
    // The badge takes its colour from `mark_`, so the card is repainted as soon as the status
    // changes.
    const auto chooseStatus = [this, onEdited](const QString& status) {
        mark_.status = status;
        update();
        onEdited(mark_);
    };
    status_ = new ChoiceField({.choices = AttendanceStatus::all(), .onChange = chooseStatus});
    status_->setFixedWidth(statusWidth);
    status_->editor()->setAccessibleName(statusLabel_->text());
    // Relies on the combo box listing the choices in the order of the vocabulary.
    for (int index = 0; index < status_->comboBox()->count(); ++index) {
        const StatusLook look = lookOf(AttendanceStatus::all()[index].key);
        status_->comboBox()->setItemIcon(index, icon(look.icon, look.color));
    }

    if (notes == AttendanceNotes::Editable) {
        // An emptied field gives a blank text, not a missing one, and so clears the stored note on
        // saving.
        const auto writeNote = [this, onEdited](const QString& note) {
            mark_.note = note;
            onEdited(mark_);
        };
        const QString label = "Not (isteğe bağlı)";
        note_ = new TextField(
            {.hint = label, .maximumLength = AttendanceMark::noteRule.maximumLength, .onChange = writeNote});
        note_->setFixedWidth(noteWidth);
        note_->editor()->setAccessibleName(label);
    }

    // The list leads the Tab key through the pupils, which is not the order in which its cards were made.
    for (QWidget* editor : editors())
        editor->setFocusPolicy(Qt::ClickFocus);
    setLayout(row({stretch(), statusLabel_, status_, note_, space(theme::gap)}));
}

// The mark is passed apart from the row because it holds the edits, while the row still holds the
// values as loaded.
void AttendanceCard::display(int number, const DailyAttendanceRow& pupil, const AttendanceMark& mark) {
    mark_ = mark;
    number_ = QString::number(number);
    name_ = fullName(pupil.firstName, pupil.lastName);
    // A pupil with number 12 and no class reads "No: 12 • - / -".
    details_ = QString("No: %1 • %2 / %3")
                   .arg(pupil.schoolNo.value_or("-"), pupil.level.value_or("-"), pupil.branch.value_or("-"));
    setAccessibleName(QStringList{number_, name_, details_}.join(u'\n'));
    status_->setValue(mark.status);
    // Setting the text that is there already would move the cursor of someone who is typing.
    if (note_ && note_->value() != mark.note.value_or(""))
        note_->setValue(mark.note.value_or(""));
    update();
}

// `note_` stays null when notes are hidden, so a card has one or two editors. The list counts its
// Tab steps by this number and order.
QWidgetList AttendanceCard::editors() const {
    QWidgetList editors = {status_->editor()};
    if (note_)
        editors << note_->editor();
    return editors;
}

void AttendanceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBox(painter, rect(), theme::cardRadius, theme::surface, theme::divider);

    const QColor color = lookOf(mark_.status).color;
    const QRect badge = centeredSquare({theme::gap, 0, 44, height()}, 40);
    paintBox(painter, badge, badge.width() / 2, theme::tint(color, 0.14));
    paintLine(painter, badge, number_, theme::font(13, QFont::Bold), color, Qt::AlignHCenter);

    const int left = badge.right() + theme::gap;
    // The name may reach as far as the status label, less a gap, and takes the upper half of the
    // badge's height; the details go one pixel below it.
    const QRect nameLine(left, badge.top(), statusLabel_->x() - left - theme::gap, badge.height() / 2);
    paintLine(painter, nameLine, name_, theme::font(15, QFont::DemiBold), theme::ink);
    paintLine(painter, nameLine.translated(0, nameLine.height() + 1), details_,
              theme::font(13, QFont::Normal), theme::muted);
}

} // namespace merovia
