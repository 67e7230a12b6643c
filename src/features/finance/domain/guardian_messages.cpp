/*
 * Builds the plain texts that are sent to guardians, one array entry per line with empty entries
 * as blank lines. Both messages take the remaining amount from the account and the year and school
 * name from the period. They do not check whether anything is left to pay; that is up to the
 * caller.
 */
#include "features/finance/domain/guardian_messages.h"

namespace merovia {

QString reminderMessage(const FinancePeriod& period, const StudentSummary& account) {
    const QStringList lines = {
        period.schoolName,
        "",
        isBlank(account.guardianName) ? "Sayın veli," : "Sayın " + account.guardianName->trimmed() + ',',
        "Öğrenci: " + account.pupil.fullName().trimmed(),
        "Okul No: " + orDash(account.pupil.schoolNo),
        "Sınıf: " + account.pupil.classLabel(),
        "Dönem: " + period.schoolYear(),
        "Kalan aidat: " + groupedMoney(account.remainingCents()),
        "",
        "Ödeme yaptıysanız lütfen bu mesajı dikkate almayınız. Bilgi için okul yönetimiyle iletişime geçebilirsiniz.",
    };
    return lines.join('\n');
}

QString ibanMessage(const FinancePeriod& period, const StudentSummary& account, const BankDetails& bank) {
    QStringList lines = {
        period.schoolName,
        "",
        "Aidat ödemesi banka bilgileri",
        "Öğrenci: " + account.pupil.fullName().trimmed(),
        "Okul No: " + orDash(account.pupil.schoolNo),
        "Dönem: " + period.schoolYear(),
        "Kalan aidat: " + groupedMoney(account.remainingCents()),
    };
    // Without a holder the whole line is left out, so that no label stands without a value.
    if (!bank.accountHolder.isEmpty())
        lines << "Hesap sahibi: " + bank.accountHolder;
    // The bank details come from the argument, not from the period's settings. The IBAN is written
    // without spaces, however it was typed.
    lines << "IBAN: " + normalizeIban(bank.iban) << QString()
          << "Açıklama bölümüne öğrenci adı ve okul numarasını yazmanızı rica ederiz.";
    return lines.join('\n');
}

} // namespace merovia
