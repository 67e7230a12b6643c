#include "bench/school_generator.h"

#include "base/clock.h"
#include "core/security/app_roles.h"
#include "core/security/password_service.h"
#include "data/database/database_service.h"
#include "features/finance/domain/installment_plan.h"
#include "support/school_data.h"

#include <thread>

#include <array>

namespace merovia::bench {
namespace {

Database& database() {
    return DatabaseService::instance().database();
}

constexpr std::array firstNames = {"Elif",  "Yusuf",  "Zeynep", "Ömer",  "Defne",   "Emir", "Ecrin",
                                   "Çınar", "Asya",   "Kerem",  "Nehir", "Alperen", "Ela",  "Miraç",
                                   "İrem",  "Göktuğ", "Şevval", "Barış", "Duru",    "Ilgaz"};
constexpr std::array lastNames = {"Yılmaz", "Kaya",   "Demir",   "Şahin", "Çelik", "Yıldız", "Aydın",
                                  "Öztürk", "Arslan", "Doğan",   "Kılıç", "Aslan", "Çetin",  "Kara",
                                  "Koç",    "Kurt",   "Özdemir", "Işık",  "Güneş", "Erdoğan"};

QString nameOf(const auto& names, int index) {
    return QString::fromUtf8(names[static_cast<size_t>(index) % names.size()]);
}

std::vector<Id> addClasses(const std::vector<Id>& teacherIds) {
    std::vector<Id> classIds;
    const QStringList branches = {"A", "B", "C", "D", "E", "F", "G", "H"};
    for (int level = 1; level <= 8; ++level) {
        for (const QString& branch : branches) {
            const Id teacherId = teacherIds[classIds.size() % teacherIds.size()];
            classIds.push_back(
                test::addClass({.level = QString::number(level), .branch = branch, .teacherId = teacherId}));
        }
    }
    return classIds;
}

int schoolNumberOf(int index) {
    return 1001 + index;
}

bool hasFamily(int index) {
    return index % 10 < 2;
}

/// Every pupil has a card and a PIN; every tenth shares a family code with the next. Hashing the PINs is what
/// takes time, so the pupils are stored side by side.
void addPupils(const SchoolSize& size, const std::vector<Id>& classIds, GeneratedSchool& school) {
    for (int index = 0; index < size.pupils; ++index) {
        school.cardUids.push_back(QString("04%1").arg(0xA10000 + index, 6, 16, QChar('0')).toUpper());
        school.pins.push_back(QString("%1").arg(1000 + index, 4, 10, QChar('0')));
        school.names.push_back(nameOf(firstNames, index) + ' ' + nameOf(lastNames, index / 3));
        school.inFamily.push_back(hasFamily(index));
    }
    const auto addPupil = [&](int index) {
        const size_t at = static_cast<size_t>(index);
        test::addStudent({
            .firstName = nameOf(firstNames, index),
            .lastName = nameOf(lastNames, index / 3),
            .schoolNo = QString::number(schoolNumberOf(index)),
            .classId = classIds[at % classIds.size()],
            .pin = school.pins[at],
            .cardUid = school.cardUids[at],
            .familyCode = hasFamily(index) ? OptionalText(QString("AILE-%1").arg(index / 10)) : std::nullopt,
            .specialStatusColor = index % 25 == 0 ? "RED" : "NONE",
            .guardianName = nameOf(firstNames, index + 7) + ' ' + nameOf(lastNames, index / 3),
            .guardianPhone = QString("+90532%1").arg(1000000 + index, 7, 10, QChar('0')),
        });
    };
    const int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::jthread> threads;
    for (int worker = 0; worker < workers; ++worker) {
        threads.emplace_back([&, worker] {
            for (int index = worker; index < size.pupils; index += workers)
                addPupil(index);
        });
    }
}

void addFeeAccounts(const SchoolSize& size, const QString& schoolYear) {
    const Cents annualFee = 9'000'000;
    const InstallmentPlan plan =
        createInstallmentPlan(size.instalmentsPerAccount, QDate(2026, 9, 15), annualFee);
    const QString planText = encodeInstallmentPlan(plan);
    database().transaction([&] {
        database().execute(
            "INSERT INTO finance_accounts (student_id, school_year, annual_fee_cents, discount_cents, "
            "payment_plan_json, updated_at) SELECT id, ?, ?, 0, ?, ? FROM students",
            {schoolYear, annualFee, planText, Clock::now()});
        // Every pupil has paid its first two instalments.
        database().execute(
            "INSERT INTO finance_payments (student_id, school_year, amount_cents, payment_date, payment_method, "
            "receipt_no, is_cancelled, created_at) SELECT id, ?, ?, '2026-09-15T10:00:00.000', 'NAKIT', "
            "'M-' || id, 0, ? FROM students",
            {schoolYear, 2 * annualFee / size.instalmentsPerAccount, Clock::now()});
    });
}

/// Each pupil's card was ordered once; most orders are done, the newest still on their way.
void addCardOrders() {
    database().execute(
        "INSERT INTO card_orders (order_no, student_id, status, payment_status, sale_price_cents, payment_method, "
        "card_uid, requested_at, updated_at) "
        "SELECT 'KRT-2026-' || printf('%05d', students.id), students.id, "
        "CASE WHEN students.id % 10 = 0 THEN 'URETIMDE' ELSE 'TESLIM_EDILDI' END, 'ODENDI', 25000, 'NAKIT', "
        "cards.card_uid, ?, ? FROM students JOIN cards ON cards.student_id = students.id",
        {Clock::now(), Clock::now()});
}

} // namespace

void addPastCalls(qint64 count, int pupils) {
    if (count <= 0)
        return;
    database().transaction([&] {
        database().execute(R"(
            INSERT INTO calls (student_id, card_uid, target_unit, status, source_device, photo_status,
                               created_at, displayed_at, acknowledged_at, completed_at)
            WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1),
                 timed(i, t) AS (SELECT i, strftime('%Y-%m-%dT%H:%M:%S.000', 'now', 'localtime', '-730 days',
                                                    '+' || (i * 63072000 / ?1) || ' seconds') FROM n)
            SELECT 1 + (i % ?2), 'KART', 'ANA_CAGRI',
                   CASE i % 20 WHEN 0 THEN 'IPTAL_EDILDI' WHEN 1 THEN 'ZAMAN_ASIMI' ELSE 'TESLIM_EDILDI' END,
                   'WINDOWS_ANA', 'BASARILI', t, t, t, t
            FROM timed)",
                           {count, pupils});
    });
}

AppUser addFounder() {
    return test::addAccount({.username = "kurucu", .role = AppRoles::founder, .displayName = "Hatice Aksoy"},
                            PasswordRecord::derive("Kurucu2026sifre"));
}

GeneratedSchool generateSchool(const SchoolSize& size) {
    GeneratedSchool school;
    school.schoolYear = schoolYearOf(QDate(2026, 12, 29));
    for (int index = 0; index < size.teachers; ++index) {
        school.teacherIds.push_back(test::addTeacher({
            .firstName = nameOf(firstNames, index + 3),
            .lastName = nameOf(lastNames, index + 5),
            .pin = QString(teacherPin),
        }));
    }
    const std::vector<Id> classIds = addClasses(school.teacherIds);
    addPupils(size, classIds, school);
    addFeeAccounts(size, school.schoolYear);
    addCardOrders();

    // The open calls belong to the last pupils, so that the first ones can still be called. Pupils are stored
    // side by side, so their ids do not follow their order: they are found by school number.
    for (int index = size.pupils - 1; index >= 0 && index >= size.pupils - size.openCalls; --index) {
        const std::optional<qint64> studentId = database().integer(
            "SELECT id FROM students WHERE school_no = ?", {QString::number(schoolNumberOf(index))});
        test::addCall(*studentId, {.cardUid = "KART"});
    }
    school.cardUids.resize(static_cast<size_t>(std::max(0, size.pupils - size.openCalls)));
    school.pins.resize(school.cardUids.size());
    school.names.resize(school.cardUids.size());
    school.inFamily.resize(school.cardUids.size());
    return school;
}

} // namespace merovia::bench
