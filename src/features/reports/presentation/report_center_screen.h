#pragma once

#include "features/reports/domain/report_rows.h"
#include "features/school/domain/school_class.h"
#include "ui/card_list.h"
#include "ui/choice_fields.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// Today's figures and the pupil list by class, which can be exported for a spreadsheet.
class ReportCenterScreen : public ui::Page {
public:
    ReportCenterScreen();

private:
    void loadInitial();
    void loadRows();
    void showRows(std::vector<ReportStudentRow> rows);
    void showFigures();
    void exportRows();
    const SchoolClass* chosenClass() const;

    std::vector<SchoolClass> classes_;
    std::vector<ReportStudentRow> rows_;
    DailySummary summary_;

    ui::ChoiceField* classFilter_;
    ui::Button* exportButton_;
    ui::Slot* figures_;
    ui::CardList* list_;
    ui::LoadView* content_;
};

} // namespace merovia
