#pragma once

#include "features/attendance/domain/attendance.h"
#include "ui/choice_fields.h"
#include "ui/text_fields.h"

namespace merovia {

enum class AttendanceNotes { Editable, Hidden };

/// One line of the register. The list has only as many as fit, and shows other pupils in them as it scrolls.
class AttendanceCard : public QWidget {
public:
    static constexpr int cardHeight = 62;

    /// `onEdited` hears of every change that the user makes.
    AttendanceCard(AttendanceNotes notes, std::function<void(const AttendanceMark&)> onEdited);

    void display(int number, const DailyAttendanceRow& pupil, const AttendanceMark& mark);
    Id studentId() const { return mark_.studentId; }

    /// From left to right.
    QWidgetList editors() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AttendanceMark mark_;
    QString number_;
    QString name_;
    QString details_;
    ui::Label* statusLabel_;
    ui::ChoiceField* status_;
    ui::TextField* note_ = nullptr;
};

} // namespace merovia
