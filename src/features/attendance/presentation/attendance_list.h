#pragma once

#include "features/attendance/presentation/attendance_card.h"
#include "ui/cards.h"

#include <QAbstractScrollArea>

namespace merovia {

/// A day's register while it is being marked: a card with a status and a note for each pupil. Tab goes from
/// field to field through the pupils, and Escape leaves the list.
class AttendanceList : public QAbstractScrollArea {
public:
    /// `onChange` is called whenever the marks have changed.
    explicit AttendanceList(AttendanceNotes notes, Callback onChange = {});

    /// A pupil without a record begins as present. The search stays.
    void setRows(std::vector<DailyAttendanceRow> rows);

    /// Shows the pupils whose values, as they were loaded, hold this text.
    void setSearch(const QString& text);

    void markShownAsPresent();

    /// Of every pupil, shown or not, in the order of the rows. With hidden notes they carry none.
    const std::vector<AttendanceMark>& marks() const { return marks_; }

    /// Those that the user has marked since the load, or since `forgetChanges` was told of them: for a save
    /// that must not write back what another computer changed meanwhile for the other pupils.
    std::vector<AttendanceMark> changedMarks() const;

    /// The marks were stored as they were sent; a pupil marked otherwise since then stays changed.
    void forgetChanges(const std::vector<AttendanceMark>& stored);

    /// The full name of a loaded pupil, or an empty text.
    QString nameOf(Id studentId) const;

protected:
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int, int) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool forward) override;

private:
    void takeEdit(const AttendanceMark& mark);
    void reportChange();
    void applySearch();
    void placeCards();
    AttendanceCard* cardAt(int position) const;
    AttendanceCard* scrollTo(int position);
    bool passFocusOn(bool forward);

    AttendanceNotes notes_;
    Callback onChange_;
    std::vector<DailyAttendanceRow> rows_;
    std::vector<AttendanceMark> marks_;
    std::vector<bool> isChanged_; ///< beside marks_
    QStringList searchTexts_;
    QString search_;
    std::vector<size_t> shown_; ///< indices of the rows that pass the search
    std::vector<AttendanceCard*> cards_;
    ui::Placeholder* placeholder_;
};

} // namespace merovia
