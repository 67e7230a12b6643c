#include "core/settings/system_settings.h"
#include "features/finance/data/fee_store.h"
#include "features/finance/data/finance_repository.h"
#include "support/school_data.h"

#include "support/test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;

const QString year = "2025-2026";

class Finance : public SchoolTest {
protected:
    NewPaymentProof proof(const QString& reference) const {
        return {elif, 500, QDate(2026, 3, 2), reference, "dekont.pdf", "%PDF-1.4"};
    }

    /// Each of the pupil's payments as "receipt amount date cancelled", in the order of storing.
    QStringList payments() const {
        QStringList lines;
        database().forEach("SELECT * FROM finance_payments ORDER BY id", {}, [&](const Row& row) {
            lines << joinNonBlank({row.text("receipt_no"), row.text("amount_cents"), row.text("payment_date"),
                                   row.flag("is_cancelled") ? "cancelled" : ""},
                                  " ");
        });
        return lines;
    }

    FakeClock clock;
    const AppUser director = signIn();
    const Id elif = addStudent().id;
    const FinanceRepository repository;
};

TEST_F(Finance, IsTheFoundersAloneOnceThereIsOneAndIsJudgedOnTheLiveAccount) {
    const AppUser accountant = addUser(AppRoles::accountant);
    EXPECT_TRUE(FinanceRepository::canAccess(accountant));
    EXPECT_FALSE(FinanceRepository::canAccess(addUser(AppRoles::generalDirector)));

    const AppUser founder = addUser(AppRoles::founder);
    for (const std::string change : {"must_change_password = 1", "role = 'MUDUR'", "is_active = 0"}) {
        database().execute(
            "UPDATE app_users SET role = 'KURUCU', is_active = 1, must_change_password = 0 WHERE id = ?",
            {founder.id});
        EXPECT_TRUE(FinanceRepository::canAccess(founder));
        database().execute("UPDATE app_users SET " + change + " WHERE id = ?", {founder.id});
        EXPECT_FALSE(FinanceRepository::canAccess(founder)) << change;
    }
    EXPECT_FALSE(FinanceRepository::canAccess(accountant)) << "an inactive founder counts";

    const std::function<void()> operations[] = {
        [&] { repository.getSettings(); },
        [&] { repository.getSchoolName(); },
        [&] { repository.saveModuleSettings({}); },
        [&] { repository.getStudentSummaries(year); },
        [&] { repository.getAccount(year, elif); },
        [&] {
            repository.saveAccount({elif, year});
        },
        [&] { repository.getPeriodPayments(year); },
        [&] { repository.getPayments(year, elif); },
        [&] { repository.getPaymentTotals(year); },
        [&] { repository.addPayment({}); },
        [&] { repository.cancelPayment(1); },
        [&] { repository.getPaymentProofs(year); },
        [&] { repository.getPaymentProofDocument(1); },
        [&] { repository.submitPaymentProof(year, {}); },
        [&] { repository.reviewPaymentProof(1, ProofDecision::Reject); },
        [&] { repository.getAssociationEntries(year); },
        [&] { repository.addAssociationEntry(year, {}); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(messageOf<AuthorizationException>(operation),
                  "Mali işlemler yalnız Kurucu hesabına açıktır.");
}

TEST_F(Finance, SettingsAreReadStrictlyAndSavedTidily) {
    SystemSettings::write("finance_enabled", "TRUE", Clock::now());
    SystemSettings::write("finance_school_year", "   ", Clock::now());
    SystemSettings::write("finance_school_type", "PublicSchool", Clock::now());
    FinanceSettings settings = repository.getSettings();
    EXPECT_FALSE(settings.isEnabled);
    EXPECT_EQ(settings.schoolYear, year);
    EXPECT_EQ(settings.schoolType.name, "legacy");

    repository.saveModuleSettings({true, " 2026-2027 ", {" Okul ", " tr12 0006\t1005 "}});
    settings = repository.getSettings();
    EXPECT_EQ(settings.bank.iban, "TR1200061005");
    EXPECT_THAT(auditTrail(),
                ElementsAre("MODUL_AYARLARI_GUNCELLENDI|AIDAT|Aktif=true; Donem=2026-2027|mudur"));
}

TEST_F(Finance, APaymentGetsAReceiptNumberAndIsCancelledOnce) {
    EXPECT_EQ(messageOf([&] {
                  repository.addPayment({elif, year, 0});
              }),
              "Ödeme tutarı sıfırdan büyük olmalıdır.");
    EXPECT_EQ(messageOf([&] { repository.addPayment({elif, year, maximumCents + 1}); }), "Tutar geçersiz.");
    repository.saveAccount({elif, year, {1}});
    repository.saveAccount({elif, year, {900, 100}});
    const AddedPayment first = repository.addPayment({elif, year, 300, "NAKIT", " ", " "});
    repository.addPayment({elif, year, 200, "KART", " M-1 ", "Ali Kaya", " Mart "});
    repository.cancelPayment(first.id);
    EXPECT_EQ(messageOf([&] { repository.cancelPayment(first.id); }), "Ödeme kaydı bulunamadı.");

    EXPECT_EQ(first.receiptNo, "ZQ-1773054300000");
    EXPECT_THAT(repository.getPayments(year, elif),
                ElementsAre(testing::Field(&FinancePayment::note, "Ödeyen: Ali Kaya • Mart"),
                            testing::Field(&FinancePayment::note, "Ödeyen: Belirtilmedi")));
    EXPECT_EQ(repository.getStudentSummaries(year).at(0).remainingCents(), 600);
    EXPECT_THAT(
        auditTrail().mid(1),
        ElementsAre(
            "HESAP_GUNCELLENDI|AIDAT|Ogrenci=1; Donem=2025-2026; YillikKurus=900; IndirimKurus=100|mudur",
            "ODEME_EKLENDI|AIDAT|Odeme=1; Ogrenci=1; Donem=2025-2026; TutarKurus=300; Yontem=NAKIT|mudur",
            Holds("Odeme=2"), "ODEME_IPTAL|AIDAT|Odeme=1|mudur"));
}

TEST_F(Finance, TheMonthsTakingsGoByTheLocalCalendar) {
    Cents amount = 1;
    for (const char* date : {"2026-03-01", "2026-02-28T21:00:00Z", "2026-02-28T23:59:59",
                             "2026-03-31T21:00:00Z", "2027-03-09", "dün"})
        FeeStore::storePayment({0, elif, year, std::exchange(amount, amount * 10), date, "NAKIT"});
    EXPECT_EQ(repository.getPaymentTotals(year).collectedThisMonth, 11);
    EXPECT_EQ(repository.getPaymentTotals(year).count, 6);
}

TEST_F(Finance, AProofMustBeASmallPdfWithANewReference) {
    const std::function<void(NewPaymentProof&)> faults[] = {
        [](auto& proof) { proof.amountCents = 0; },
        [](auto& proof) { proof.bankReference = " "; },
        [](auto& proof) { proof.bankReference = QString(101, 'R'); },
        [](auto& proof) { proof.document = "%PDF1"; },
        [](auto& proof) { proof.document += 'x'; },
    };
    NewPaymentProof largest = proof("REF-1");
    largest.document = largest.document.leftJustified(5'242'880, '\0');
    for (const auto& spoil : faults) {
        NewPaymentProof spoilt = largest;
        spoil(spoilt);
        EXPECT_THAT(messageOf([&] { repository.submitPaymentProof(year, spoilt); }), Holds("kontrol edin"));
    }
    repository.submitPaymentProof(year, largest);
    EXPECT_TRUE(repository.getPaymentProofDocument(1) == largest.document);
    EXPECT_EQ(messageOf([&] { repository.submitPaymentProof(year, proof(" ref-1 ")); }),
              "Bu banka referansı daha önce kaydedildi.");
    EXPECT_THAT(auditTrail(), ElementsAre("DEKONT_BEKLEMEYE_ALINDI|AIDAT|Dekont=1; Ogrenci=1|mudur"));
}

TEST_F(Finance, AnApprovedProofNeverCountsAnEnteredPaymentTwice) {
    repository.addPayment({elif, year, 500, "BANKA", "same"});
    repository.addPayment({elif, year, 501, "BANKA", "amount"});
    repository.addPayment({addStudent().id, year, 500, "BANKA", "pupil"});
    repository.cancelPayment(repository.addPayment({elif, year, 500, "BANKA", "cancelled"}).id);
    for (const char* reference : {"same", "amount", "pupil", "cancelled", "new"})
        repository.submitPaymentProof(year, proof(reference));
    const auto approve = [&](Id id) {
        return messageOf([&] { repository.reviewPaymentProof(id, ProofDecision::Approve); });
    };

    approve(1);
    EXPECT_EQ(auditTrail().last(), "DEKONT_ONAYLANDI|AIDAT|Dekont=1; Odeme=1|mudur");
    EXPECT_EQ(approve(1), "Dekont zaten değerlendirildi.");
    for (const Id id : {2, 3, 4})
        EXPECT_EQ(approve(id), "Banka referansı farklı veya iptal edilmiş bir tahsilatta kullanılmış.");
    approve(5);
    repository.reviewPaymentProof(2, ProofDecision::Reject);
    EXPECT_EQ(auditTrail().last(), "DEKONT_REDDEDILDI|AIDAT|Dekont=2; Odeme=-|mudur");
    EXPECT_THAT(payments().mid(4), ElementsAre("NEW 500 2026-03-02"));

    std::vector<Id> order;
    std::ranges::transform(repository.getPaymentProofs(year), std::back_inserter(order), &PaymentProof::id);
    EXPECT_THAT(order, ElementsAre(4, 3, 5, 2, 1));
}

TEST_F(Finance, AnEnteredPaymentIsFoundUnderItsReferenceWhateverTheCaseOfItsTurkishLetters) {
    repository.addPayment({elif, year, 500, "BANKA", " şube-ığüöç-1 "});
    repository.submitPaymentProof(year, proof("ŞUBE-IĞÜÖÇ-1"));
    repository.reviewPaymentProof(1, ProofDecision::Approve);
    EXPECT_EQ(auditTrail().last(), "DEKONT_ONAYLANDI|AIDAT|Dekont=1; Odeme=1|mudur");
    EXPECT_EQ(repository.getStudentSummaries(year).at(0).paidCents, 500);
}

TEST_F(Finance, OneTransferTypedWithEitherKeyboardsIIsOnePayment) {
    repository.submitPaymentProof(year, proof("bi-204"));
    for (const char* again : {"Bİ-204", "bı-204", " BI-204"}) {
        EXPECT_EQ(messageOf([&] { repository.submitPaymentProof(year, proof(again)); }),
                  "Bu banka referansı daha önce kaydedildi.")
            << again;
    }

    // The office typed the receipt number, the guardian the reference, each on another keyboard.
    const std::pair<const char*, const char*> typings[] = {{"Bİ-205", "bi-205"}, {"bı-206", "Bİ-206"}};
    for (const auto& [receiptNo, reference] : typings) {
        const Id paymentId = repository.addPayment({elif, year, 500, "BANKA", receiptNo}).id;
        repository.submitPaymentProof(year, proof(reference));
        const Id proofId = repository.getPaymentProofs(year).front().id;
        repository.reviewPaymentProof(proofId, ProofDecision::Approve);
        EXPECT_EQ(auditTrail().last(),
                  QString("DEKONT_ONAYLANDI|AIDAT|Dekont=%1; Odeme=%2|mudur").arg(proofId).arg(paymentId));
    }
    EXPECT_EQ(count("finance_payments"), 2);
    EXPECT_THAT(payments(), ElementsAre(Holds("Bİ-205"), Holds("bı-206")));
}

TEST_F(Finance, AChangeFallsWithItsAuditRecord) {
    repository.submitPaymentProof(year, proof("REF-1"));
    database().executeScript(
        "CREATE TRIGGER full BEFORE INSERT ON audit_logs BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_THROW(repository.saveAccount({elif, year}), DatabaseError);
    EXPECT_THROW(repository.addPayment({elif, year, 100, "NAKIT"}), DatabaseError);
    EXPECT_THROW(repository.submitPaymentProof(year, proof("REF-2")), DatabaseError);
    EXPECT_THROW(repository.reviewPaymentProof(1, ProofDecision::Approve), DatabaseError);
    EXPECT_THROW(repository.saveModuleSettings({true, year}), DatabaseError);
    EXPECT_EQ(count("finance_accounts") + count("finance_payments"), 0);
    EXPECT_EQ(count("finance_payment_proofs WHERE status = 'pending'"), 1);
    EXPECT_FALSE(repository.getSettings().isEnabled);
}

TEST_F(Finance, TheLedgerTakesSoundEntriesOfAnEnabledPublicSchool) {
    const auto add = [&](const char* type, Cents amount, const char* description = "Bağış") {
        return messageOf([&] {
            repository.addAssociationEntry(year, {type, "2026-03-01", amount, description});
        });
    };
    for (const auto& [isEnabled, type] : {std::pair(true, "privateSchool"), {false, "publicSchool"}}) {
        repository.saveModuleSettings({isEnabled, year, {}, FinanceSchoolType::fromSetting(type)});
        EXPECT_EQ(add("expense", 1), "Okul-Aile Birliği ödeme merkezi etkin değil.");
    }
    repository.saveModuleSettings({true, year, {}, FinanceSchoolType::fromSetting("publicSchool")});
    for (const QString& refusal :
         {add("in_kind_donation", 1), add("cash_donation", 0), add("gift", 1), add("expense", 1, " ")})
        EXPECT_EQ(refusal, "Birlik kaydının türünü, açıklamasını ve tutarını kontrol edin.");
    add("in_kind_donation", 0);
    EXPECT_EQ(
        auditTrail().last(),
        "BIRLIK_HAREKETI_EKLENDI|OKUL_AILE_BIRLIGI|Kayit=1; Tur=in_kind_donation; Donem=2025-2026|mudur");
}

TEST_F(Finance, MergedPaymentsNeitherMergeNorMultiplyNorComeBackFromACancellation) {
    const auto payment = [&](const char* receiptNo, Cents amount, const char* date,
                             bool isCancelled = false) {
        return FinancePayment{0,  elif,        year, amount, date, "NAKIT", nullIfBlank(receiptNo),
                              {}, isCancelled, date};
    };
    FeeStore::storePayment(payment("", 100, "day2", true));
    FeeStore::storePayment(payment("M-1", 100, "day1", true));
    FeeStore::storePayment(payment("M-2", 100, "day1"));
    const std::vector incoming = {
        payment("", 100, "day1"),    payment("", 100, "day1"),    payment("", 100, "day2"),
        payment("M-1", 200, "day1"), payment("M-1", 100, "day3"), payment("M-2", 100, "day1", true),
    };
    FeeStore::mergePayments(incoming);
    FeeStore::mergePayments(incoming);
    EXPECT_THAT(payments(), ElementsAre("100 day2 cancelled", "M-1 100 day3 cancelled",
                                        "M-2 100 day1 cancelled", "100 day1", "100 day1", "M-1 200 day1"));
}

} // namespace
} // namespace merovia::test
