/*
 * Reads the day's figures and the pupil list from the database and writes such a list as a CSV
 * file. Each public method first requires the right to view reports, and money needs FinanceAccess
 * on top. The export writes the rows it is handed and does not query again.
 */
#include "features/reports/data/report_repository.h"

#include "base/clock.h"
#include "base/files.h"
#include "core/format/csv_cell_sanitizer.h"
#include "data/application_paths.h"
#include "features/finance/data/finance_access.h"

#include <QRegularExpression>

namespace merovia {
namespace {

// A pupil without an active card has no card_uid from the join and so reads as having no card.
ReportStudentRow readStudent(const Row& row) {
    return {
        .schoolNo = row.optionalText("school_no"),
        .firstName = row.text("first_name"),
        .lastName = row.text("last_name"),
        .level = row.optionalText("level"),
        .branch = row.optionalText("branch"),
        .hasCard = !isBlank(row.text("card_uid")),
        .isActive = row.flag("is_active", true),
    };
}

QString safeFileName(QString name) {
    // Each run of other characters becomes one underscore: "10/Ç_Liste" turns into "10_Liste".
    // Slashes and dots go too, so the name cannot lead out of the reports folder.
    return name.replace(QRegularExpression("[^A-Za-z0-9-]+"), "_");
}

QString csvLine(const ReportStudentRow& row) {
    QStringList cells = {
        row.schoolNo.value_or(""), row.firstName,           row.lastName,
        row.level.value_or(""),    row.branch.value_or(""), row.hasCard ? "Kart tanımlı" : "Kart yok",
        row.activeLabel(),
    };
    // Has to happen before the join, after which a semicolon inside a name could not be told from
    // a separator.
    std::ranges::transform(cells, cells.begin(), CsvCellSanitizer::semicolon);
    return cells.join(';');
}

} // namespace

DailySummary ReportRepository::getDailySummary() const {
    const AppUser user = guard().requireViewReports();
    // Bounds without a time of day, so that they also hold a payment that was stored with its date alone.
    const QDate date = Clock::today();
    // The upper bound is excluded: midnight at the start of today counts, the next midnight
    // belongs to tomorrow.
    const SqlValues today = {isoDate(date), isoDate(date.addDays(1))};
    const auto total = [&today](const std::string& sql) {
        // SUM over no rows gives NULL, which becomes 0 here.
        return database().integer(sql, today).value_or(0);
    };

    DailySummary summary = {
        .callCount = total("SELECT COUNT(*) FROM calls WHERE created_at >= ? AND created_at < ?"),
        .deliveryCount =
            total("SELECT COUNT(*) FROM student_deliveries WHERE delivered_at >= ? AND delivered_at < ?"),
    };
    // Without the right to see money paymentCents stays empty, which differs from 0, a day without
    // payments.
    if (FinanceAccess::allows(user)) {
        summary.paymentCents = total(R"(
            SELECT SUM(amount_cents) FROM finance_payments
            WHERE payment_date >= ? AND payment_date < ? AND is_cancelled = 0)");
    }
    return summary;
}

std::vector<ReportStudentRow> ReportRepository::getStudentRows(std::optional<Id> classId) const {
    guard().requireViewReports();
    // A null class id lets every pupil through. The card's is_active test belongs in the join: in
    // WHERE it would drop pupils without an active card. A pupil appears once as long as there is
    // at most one active card.
    return database().query(R"(
        SELECT s.school_no, s.first_name, s.last_name, s.is_active, k.level, k.branch, c.card_uid
        FROM students s
        LEFT JOIN school_classes k ON k.id = s.class_id
        LEFT JOIN cards c ON c.student_id = s.id AND c.is_active = 1
        WHERE ?1 IS NULL OR s.class_id = ?1
        ORDER BY k.level COLLATE TURKISH, k.branch COLLATE TURKISH,
                 s.first_name COLLATE TURKISH, s.last_name COLLATE TURKISH)",
                            {classId}, readStudent);
}

QString ReportRepository::exportStudentCsv(const std::vector<ReportStudentRow>& rows,
                                           const QString& baseName) const {
    guard().requireViewReports();
    QString content = "Okul No;Ad;Soyad;Sınıf;Şube;Kart Durumu;Durum\n";
    for (const ReportStudentRow& row : rows)
        content += csvLine(row) + '\n';

    // The time down to the second keeps later exports of the same list from replacing earlier
    // ones.
    const QString name = safeFileName(baseName) + Clock::now().format("_yyyyMMdd_HHmmss") + ".csv";
    const QString path = ApplicationPaths::reportsFolder() + '/' + name;
    // The three leading bytes are the UTF-8 byte order mark, by which spreadsheet programs
    // recognise the encoding and show Turkish letters correctly.
    writeFileAtomically(path, "\xEF\xBB\xBF" + content.toUtf8());
    return path;
}

} // namespace merovia
