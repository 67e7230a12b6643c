/*
 * Shows a card for each CSV report of the loaded period and saves the one whose button is pressed.
 * present() refills the list, and exportReport() hands the file name and a content maker to
 * offerFile().
 */
#include "features/finance/presentation/reports_panel.h"

#include "features/finance/data/finance_repository.h"
#include "features/finance/presentation/file_export.h"

namespace merovia {

ReportsPanel::ReportsPanel() {
    setLayout(ui::column({list_}));
}

void ReportsPanel::present() {
    list_->setRecords(FinanceReport::allOf(*period()), [this](const FinanceReport& report) {
        return ui::CardRow{
            .icon = "table_view",
            .title = report.title,
            .lines = {period()->schoolYear() + " · " + report.extent},
            .actions = {{"CSV indir", "download", [this, report] { exportReport(report); }}},
        };
    });
}

void ReportsPanel::exportReport(const FinanceReport& report) {
    // Holds its own report and period, so making the content touches no member of the panel.
    // requireFinance() comes first, as some reports are built from the loaded period alone.
    const auto makeContent = [report, period = period()] {
        FinanceRepository().requireFinance();
        return report.toCsv(*period);
    };
    offerFile(this, {
                        .choice = {report.title, "CSV (*.csv)", report.fileName},
                        .makeContent = makeContent,
                        .failurePrefix = "Rapor kaydedilemedi: ",
                        .savedNotice = "Rapor kaydedildi.",
                    });
}

} // namespace merovia
