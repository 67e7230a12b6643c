#pragma once

#include "features/finance/data/finance_repository.h"
#include "features/finance/domain/installment_plan.h"
#include "features/finance/presentation/finance_screen.h"
#include "support/center_test.h"
#include "support/school_data.h"

#include <QProcess>

namespace merovia::test {

/// A private school on 9 March 2026, with its director signed in and a home folder of its own.
class PaymentCenter : public CenterTest {
protected:
    static constexpr const char* year = "2025-2026";
    static constexpr const char* iban = "TR330006100519786457841326";
    static constexpr const char* accountsPage = "Öğrenim ve Taksitler";

    PaymentCenter() {
        signIn();
        qputenv("HOME", path("home").toUtf8());
        setSchoolType("privateSchool");
    }

    ~PaymentCenter() override { qputenv("HOME", earlierHome_); }

    void setSchoolType(const QString& name) {
        repository.saveModuleSettings(
            {true, year, {"Çınar Eğitim A.Ş.", iban}, FinanceSchoolType::fromSetting(name)});
    }

    /// A pupil with a fee in ten instalments, of which so much has been paid.
    Id addAccount(const StudentData& student, Cents fee, Cents paid, QDate firstDue = QDate(2026, 3, 15)) {
        const Id id = addStudent(student).id;
        repository.saveAccount(
            {id, year, {fee}, encodeInstallmentPlan(createInstallmentPlan(10, firstDue, fee))});
        if (paid > 0)
            repository.addPayment({id, year, paid, "NAKIT"});
        return id;
    }

    void openPage(const QString& page) {
        openSection("Ödeme Merkezi");
        click(page);
    }

    QString receiptPath(const QString& name) const {
        return path("home/Documents/Merovia/Makbuzlar/" + name);
    }

    static QString outputOf(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished();
        return process.readAllStandardOutput();
    }

    static QString textOfPdf(const QString& file) {
        return outputOf("pdftotext", {"-layout", file, "-"}).simplified();
    }

    FakeClock clock;
    const FinanceRepository repository;

private:
    QByteArray earlierHome_ = qgetenv("HOME");
};

} // namespace merovia::test
