#include "features/finance/domain/installment_plan.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;

QStringList linesOf(const InstallmentPlan& plan) {
    QStringList lines;
    for (const InstallmentItem& item : plan)
        lines << isoDate(item.dueDate.date()) + ' ' + QString::number(item.amountCents);
    return lines;
}

TEST(InstallmentPlans, AddUpExactlyAndKeepTheFirstDayOfMonthWhereItExists) {
    EXPECT_THAT(linesOf(createInstallmentPlan(4, QDate(2027, 12, 31), 10)),
                ElementsAre("2027-12-31 3", "2028-01-31 3", "2028-02-29 2", "2028-03-31 2"));
    for (const auto& refused : {std::pair(0, 100), {61, 100}, {3, -1}}) {
        EXPECT_EQ(
            messageOf([&] { createInstallmentPlan(refused.first, QDate(2026, 9, 15), refused.second); }),
            "Geçersiz taksit planı.");
    }
}

TEST(InstallmentPlans, AreStoredAsCompactJsonAndReadWholeOrNotAtAll) {
    const InstallmentPlan plan = createInstallmentPlan(2, QDate(2026, 9, 15), 1001);
    EXPECT_EQ(encodeInstallmentPlan(plan),
              R"({"version":1,"installments":[{"due_date":"2026-09-15","amount_cents":501},)"
              R"({"due_date":"2026-10-15","amount_cents":500}]})");
    EXPECT_EQ(decodeInstallmentPlan(encodeInstallmentPlan(plan)), plan);

    const QString withSecond = R"({"installments":[{"due_date":"2026-10-15","amount_cents":7},%1]})";
    EXPECT_THAT(
        linesOf(decodeInstallmentPlan(withSecond.arg(R"({"due_date":"2026-09-15","amount_cents":"1500"})"))),
        ElementsAre("2026-09-15 1500", "2026-10-15 7"));
    for (const char* second : {R"({"amount_cents":1})", R"({"due_date":"2026-09-15","amount_cents":100.0})",
                               R"({"due_date":"2026-09-15","amount_cents":-1})", "5"})
        EXPECT_TRUE(decodeInstallmentPlan(withSecond.arg(second)).empty()) << second;
    for (const char* text : {"", "{}", "[]", "null", "plan", R"({"installments":{}})"})
        EXPECT_TRUE(decodeInstallmentPlan(text).empty()) << text;
}

TEST(InstallmentPlans, ArePaidOffFromTheEarliest) {
    const InstallmentPlan plan = createInstallmentPlan(3, QDate(2026, 9, 15), 3000);
    const auto labels = [&](Cents paid, QDate today) {
        QStringList texts;
        for (const InstallmentState& state : calculateInstallmentStates(plan, paid, today))
            texts << state.label();
        return texts.join('|');
    };
    EXPECT_EQ(labels(1500, QDate(2026, 10, 25)), "Ödendi|Kısmi ödendi • 10 gün gecikti|Bekliyor");
    EXPECT_EQ(labels(1500, QDate(2026, 10, 15)), "Ödendi|Kısmi ödendi|Bekliyor");
    EXPECT_EQ(labels(-5, QDate(2026, 10, 16)), "31 gün gecikti|1 gün gecikti|Bekliyor");
    EXPECT_EQ(labels(5000, QDate(2027, 1, 1)), "Ödendi|Ödendi|Ödendi");
}

} // namespace
} // namespace merovia::test
