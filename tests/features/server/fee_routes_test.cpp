/*
 * Tests the routes that store fees, payments and attendance, and those that take the same records
 * as events from the payment centre's offline copy. The fixture holds one valid body for each fee
 * route; a test changes single fields with with(), so a refusal can be put down to that field.
 * Results are read from the answer, the tables, the snapshot and the audit trail, which together
 * show that a refused request changed nothing. Many cases depend on the fake clock, which stands
 * at 14:05 local time, 11:05 in UTC.
 */
#include "data/application_paths.h"
#include "features/finance/data/fee_store.h"
#include "support/school_data.h"
#include "support/server_test.h"

#include <QThread>

#include <future>

namespace merovia::test {
namespace {

using testing::ElementsAre;

// The outcome of a request is its status followed by the message. This is the general answer to a
// failure that gets no explanation of its own.
const QString failed = "500 İşlem güvenli biçimde tamamlanamadı.";

// Takes the body by value, so the shared fixture bodies stay as they are. A key that exists is
// replaced, any other is added.
Json with(Json body, const Json& changes) {
    body.update(changes);
    return body;
}

/// A plan as the payment centre writes it, of instalments with these amounts.
std::string planOf(std::initializer_list<Cents> amounts) {
    // Started as an array, so that a plan without amounts is written as [] and not as null.
    Json installments = Json::array();
    for (const Cents amount : amounts)
        installments.push_back({{"due_date", "2025-09-15"}, {"amount_cents", amount}});
    return toJsonBytes(Json{{"version", 1}, {"installments", installments}}).toStdString();
}

// One instalment of 0 suits the fixture's account, where nothing is left to pay: 1000 - 400 - 300
// - 300 = 0. A test that changes a fee or a discount has to send a plan to match.
const std::string plan = planOf({0});

class FeeRoutes : public ServerTest {
protected:
    // Reads the store directly, past the routes. value() throws if no account exists, so call it
    // only after one was stored.
    FinanceAccount storedAccount() const { return FeeStore::findAccount(elif, "2025-2026").value(); }

    // Declared first because the pupil's row is dated by it. The bodies below use elif and each
    // other, so their order matters too.
    FakeClock clock;
    const Id elif = addStudent({.classId = addClass()}).id;
    const Caller director = callerWith(AppRoles::director);

    // The spaces around the year and the fee given as text are meant to be accepted; the stored
    // year is trimmed and the fee is the number 1000. The discounts add up to exactly the fee, the
    // highest sum allowed.
    const Json account = {
        {"student_id", elif},    {"school_year", " 2025-2026 "},  {"annual_fee_cents", "1000"},
        {"discount_cents", 400}, {"sibling_discount_cents", 300}, {"scholarship_cents", 300}};
    const Json payment = {
        {"student_id", elif}, {"school_year", "2025-2026"}, {"amount_cents", 250}, {"payment_method", "EFT"}};
    // The event's time is the fake clock's own moment written in UTC, so it is neither ahead of
    // the clock nor behind it.
    const Json accountEvent = with(account, {{"event_id", "e1"},
                                             {"school_no", "101"},
                                             {"note", " "},
                                             {"payment_plan_json", plan},
                                             {"updated_at", "2026-03-09T11:05:00.000Z"}});
    // BANKA replaces the EFT of the payment body, and the pupil is also named by school number, by
    // which the event routes look them up.
    const Json paymentEvent = with(payment, {{"event_id", "e2"},
                                             {"school_no", "101"},
                                             {"receipt_no", "M-17"},
                                             {"payer_name", "Ayşe"},
                                             {"payment_method", "BANKA"},
                                             {"payment_date", "2026-03-01T09:30:00.123456"}});
};

TEST_F(FeeRoutes, AccountsAndPaymentsAddUpInTheSummary) {
    // With no year in the settings, the summary works it out from the date: March 2026 belongs to
    // 2025-2026.
    database().execute("DELETE FROM system_settings WHERE setting_key = 'finance_school_year'");
    // The pupil without a class is listed first, with level null; the inactive one added next is
    // left out, which makes two rows.
    addStudent({.firstName = "Sınıfsız"});
    addStudent({.isActive = false});
    EXPECT_EQ(director.post("/api/finance/account", account).status, 200);
    for (int times = 0; times < 3; ++times)
        EXPECT_EQ(director.post("/api/finance/payment", payment).status, 201);
    // The third payment stays in the table but no longer counts, so paid_cents is 2 x 250 = 500.
    database().execute("UPDATE finance_payments SET is_cancelled = 1 WHERE id = 3");

    const Json summary = director.get("/api/finance").json();
    EXPECT_EQ(summary["school_year"], "2025-2026");
    // ASSERT stops the test here, since the lines below index both rows.
    ASSERT_EQ(summary["students"].size(), 2);
    EXPECT_EQ(summary["students"][0]["level"], nullptr);
    EXPECT_EQ(
        toJsonText(summary["students"][1]),
        R"({"id":1,"school_no":"101","first_name":"Elif","last_name":"Yılmaz","level":"3","branch":"A",)"
        R"("annual_fee_cents":1000,"discount_cents":400,"sibling_discount_cents":300,)"
        R"("scholarship_cents":300,"paid_cents":500,"updated_at":"2026-03-09T14:05:00.000"})");
    EXPECT_EQ(summary["students"][0]["updated_at"], nullptr);
    // Payments are summed for the year asked for, and a year without any gives 0 and not null.
    EXPECT_EQ(director.get("/api/finance?year=2025-2027").json()["students"][1]["paid_cents"], 0);
    EXPECT_EQ(director.get("/api/finance?year=2025").outcome(), "400 Eğitim dönemi geçersiz.");
    // A payment sent without a receipt number or date gets null and the clock's time. All three
    // rows are counted, the cancelled one too.
    EXPECT_EQ(count("finance_payments WHERE receipt_no IS NULL AND payment_date = '2026-03-09T14:05:00.000'"),
              3);
    // The trail holds more entries than these two, such as those of the other payments, so only
    // their presence is checked.
    EXPECT_THAT(auditTrail(), testing::IsSupersetOf({
                                  "UZAK_HESAP_GUNCELLENDI|AIDAT|Ogrenci=1; Donem=2025-2026; Tutar=1000|mudur",
                                  "UZAK_ODEME_EKLENDI|AIDAT|Odeme=2; Ogrenci=1; Tutar=250|mudur",
                              }));
}

TEST_F(FeeRoutes, SavingKeepsThePlanAndANoteThatWasNotSent) {
    FeeStore::storeAccount({elif, "2025-2026", {}, "plan", "Burslu", "2026-01-01"});
    // The body has neither a plan nor a note. A missing field leaves the stored value alone,
    // whereas the null sent below clears the note.
    director.post("/api/finance/account", account);
    EXPECT_EQ(storedAccount().fees.annualFeeCents, 1000);
    EXPECT_EQ(storedAccount().paymentPlanJson, "plan");
    EXPECT_EQ(storedAccount().note, "Burslu");
    director.post("/api/finance/account", with(account, {{"note", nullptr}}));
    EXPECT_EQ(storedAccount().note, std::nullopt);
}

TEST_F(FeeRoutes, AnAccountChangedSinceItWasReadIsNotSavedOver) {
    constexpr const char* stale =
        "409 Bu kayıt siz düzenlerken başka bir bilgisayarda değiştirildi. Kaydı yeniden açıp değişikliğinizi tekrar yapın.";
    // Seen missing, and made meanwhile on another PC.
    FeeStore::storeAccount(
        {elif, "2025-2026", {.annualFeeCents = 500}, {}, "Burslu", "2026-01-01T09:00:00.000"});
    // A null here says that the sender saw no account at all. As one exists by now, saving would
    // overwrite work the sender has not seen.
    EXPECT_EQ(
        director.post("/api/finance/account", with(account, {{"expected_updated_at", nullptr}})).outcome(),
        stale);
    EXPECT_EQ(
        director
            .post("/api/finance/account", with(account, {{"expected_updated_at", "2025-12-31T09:00:00.000"}}))
            .outcome(),
        stale);
    // Both refusals must leave the fee, the time and the audit trail untouched.
    EXPECT_EQ(storedAccount().fees.annualFeeCents, 500);
    EXPECT_EQ(storedAccount().updatedAt, "2026-01-01T09:00:00.000");
    EXPECT_EQ(count("audit_logs WHERE action = 'UZAK_HESAP_GUNCELLENDI'"), 0);

    // The time sent equals the stored one, so the account is the one the sender read. Saving then
    // gives it the clock's time, which the next change has to send.
    EXPECT_EQ(
        director
            .post("/api/finance/account", with(account, {{"expected_updated_at", "2026-01-01T09:00:00.000"}}))
            .status,
        200);
    EXPECT_EQ(storedAccount().fees.annualFeeCents, 1000);
    const Json row = director.get("/api/finance?year=2025-2026").json()["students"][0];
    EXPECT_EQ(row["updated_at"], "2026-03-09T14:05:00.000");
    // A value of the wrong type is refused; treating it as absent would skip the comparison.
    EXPECT_EQ(director.post("/api/finance/account", with(account, {{"expected_updated_at", 5}})).outcome(),
              "400 expected_updated_at alanı geçersiz.");
    // Without the field, as before: whatever the account holds now.
    EXPECT_EQ(director.post("/api/finance/account", with(account, {{"annual_fee_cents", 2000}})).status, 200);
    EXPECT_EQ(storedAccount().fees.annualFeeCents, 2000);
}

TEST_F(FeeRoutes, APaymentSentAgainUnderItsKeyIsStoredOnce) {
    const auto postWithKey = [&](const QByteArray& key) {
        return director.post("/api/finance/payment", payment, {{"Idempotency-Key", key}});
    };
    for (int times = 0; times < 2; ++times) {
        // The second request must get the same status and body as the first, so that a sender who
        // lost the answer can repeat it without telling the two cases apart.
        const ApiAnswer answer = postWithKey("7c9e6679-7425-40de-944b-e07fc1f90ae7");
        EXPECT_EQ(std::tuple(answer.status, answer.bytes), std::tuple(201, QByteArray(R"({"ok":true})")));
    }
    EXPECT_EQ(count("finance_payments WHERE idempotency_key = '7c9e6679-7425-40de-944b-e07fc1f90ae7'"), 1);
    EXPECT_EQ(count("audit_logs WHERE action = 'UZAK_ODEME_EKLENDI'"), 1);

    // Without a key each request is a payment of its own, as before; a key is at most 100 characters.
    director.post("/api/finance/payment", payment);
    director.post("/api/finance/payment", payment);
    // Exactly 100 characters are still stored and one more is refused, which makes four payments:
    // one under the first key, two without a key and this one.
    EXPECT_EQ(postWithKey(QByteArray(100, 'k')).status, 201);
    EXPECT_EQ(postWithKey(QByteArray(101, 'k')).outcome(),
              "400 Idempotency-Key en fazla 100 karakter olabilir.");
    EXPECT_EQ(count("finance_payments"), 4);

    // Two copies that arrive together, while the database is busy, still leave one payment.
    Database other(ApplicationPaths::databaseFile(), Database::Access::ReadWrite);
    // Takes the write lock on a second connection, so neither request can store anything until the
    // rollback.
    other.executeScript("BEGIN IMMEDIATE");
    auto first = std::async(std::launch::async, [&] { return postWithKey("together").status; });
    auto second = std::async(std::launch::async, [&] { return postWithKey("together").status; });
    // Gives both requests time to arrive and wait for the lock. Released earlier, they might
    // simply run one after the other and the race would not be tried.
    QThread::msleep(500);
    other.executeScript("ROLLBACK");
    // The loser of the race must also get 201, not an error about the key that the winner has just
    // stored.
    EXPECT_EQ(std::pair(first.get(), second.get()), std::pair(201, 201));
    EXPECT_EQ(count("finance_payments WHERE idempotency_key = 'together'"), 1);
}

TEST_F(FeeRoutes, BadContentChangesNothing) {
    const QString badAccount = "400 Aidat bilgileri geçersiz.";
    const QString badPayment = "400 Ödeme bilgileri geçersiz.";
    const QString planMismatch = "400 Taksit planının toplamı indirimlerden sonra kalan ücrete eşit değil. "
                                 "Taksit planını yeniden oluşturun.";
    // Two such discounts overflow 64 bits when added. The sum must not wrap round and pass as less
    // than the fee.
    const qint64 huge = std::numeric_limits<qint64>::max();
    // Each case changes a good body in one or two places and names the answer expected. Some sit
    // right on a limit: a scholarship of 301 makes the discounts 1001 against a fee of 1000, a
    // note of 501 characters is one too long, and 1000.0 is refused because amounts are whole
    // cents. The offline routes check the plan as well, whose instalments must add up to the fee
    // less the discounts.
    std::vector<std::tuple<QString, Json, QString>> cases = {
        {"finance/account", with(account, {{"scholarship_cents", 301}}), badAccount},
        {"finance/account", with(account, {{"discount_cents", huge}, {"scholarship_cents", huge}}),
         badAccount},
        {"finance/account", with(account, {{"discount_cents", -1}}), badAccount},
        {"finance/account", with(account, {{"annual_fee_cents", 1000.0}}), badAccount},
        {"finance/account", with(account, {{"school_year", "2025/2026"}}), badAccount},
        {"finance/account", Json::array(), "400 İstek içeriği geçersiz."},
        {"finance/account", with(account, {{"note", "Not\u001b"}}),
         "400 note alanı kontrol karakteri veya yön işareti içeremez."},
        {"finance/account", with(account, {{"school_year", Json::array({"2025-2026"})}}),
         "400 school_year alanı metin olmalıdır."},
        {"finance/payment", with(payment, {{"payment_method", "nakit"}}), badPayment},
        {"finance/payment", with(payment, {{"amount_cents", 0}}), badPayment},
        {"finance/payment", with(payment, {{"amount_cents", huge}}), badPayment},
        {"finance/payment", with(payment, {{"student_id", 99}}), "404 Öğrenci bulunamadı."},
        {"finance/account", with(account, {{"student_id", 99}}), "404 Öğrenci bulunamadı."},
        {"finance/payment", with(payment, {{"payment_method", "BITCOIN"}}), badPayment},
        {"finance/payment", with(payment, {{"receipt_no", std::string("M-\0", 3)}}),
         "400 receipt_no alanı kontrol karakteri veya yön işareti içeremez."},
        {"finance/payment", with(payment, {{"note", std::string(501, 'n')}}),
         "400 note alanı en fazla 500 karakter olabilir."},
        {"finance/payment", with(payment, {{"receipt_no", "M-\u200b17"}}),
         "400 receipt_no alanı görünmeyen karakter içeremez."},
        {"offline-sync/finance-account", with(accountEvent, {{"event_id", " "}}),
         "400 event_id alanı zorunludur."},
        {"offline-sync/finance-account", with(accountEvent, {{"updated_at", "dün"}}),
         "400 Aidat güncelleme tarihi geçersiz."},
        {"offline-sync/finance-account", with(accountEvent, {{"updated_at", "2026-02-30T11:05:00Z"}}),
         "400 Aidat güncelleme tarihi geçersiz."},
        {"offline-sync/finance-account", with(accountEvent, {{"discount_cents", -1}}),
         "400 discount_cents geçersiz."},
        {"offline-sync/finance-account",
         with(accountEvent, {{"annual_fee_cents", 100}, {"discount_cents", 900'000}}), badAccount},
        {"offline-sync/finance-account", with(accountEvent, {{"scholarship_cents", 301}}), badAccount},
        {"offline-sync/finance-account", with(accountEvent, {{"school_year", "<i>yil</i>"}}),
         "400 Eğitim dönemi geçersiz."},
        {"offline-sync/finance-account", with(accountEvent, {{"payment_plan_json", "[taksit"}}),
         "400 Taksit planı okunamadı."},
        {"offline-sync/finance-account", with(accountEvent, {{"payment_plan_json", "{}"}}),
         "400 Taksit planı okunamadı."},
        {"offline-sync/finance-account", with(accountEvent, {{"note", "\u202eton"}}),
         "400 note alanı kontrol karakteri veya yön işareti içeremez."},
        {"offline-sync/finance-account", with(accountEvent, {{"updated_at", "2026-03-09T11:05:00+99:99"}}),
         "400 Aidat güncelleme tarihi geçersiz."},
        {"offline-sync/finance-account",
         with(accountEvent, {{"annual_fee_cents", 600'000}, {"payment_plan_json", planOf({999'999'999})}}),
         planMismatch},
        {"offline-sync/finance-account",
         with(accountEvent,
              {{"annual_fee_cents", 600'000}, {"payment_plan_json", planOf({300'000, 299'999})}}),
         planMismatch},
        {"offline-sync/finance-account", with(accountEvent, {{"payment_plan_json", planOf({})}}),
         planMismatch},
        {"offline-sync/finance-payment", with(paymentEvent, {{"amount_cents", 0}}), badPayment},
        {"offline-sync/finance-payment", with(paymentEvent, {{"payment_method", ""}}),
         "400 payment_method alanı zorunludur."},
        {"offline-sync/finance-payment", with(paymentEvent, {{"school_no", "102"}}),
         "400 Aidat için öğrenci bulunamadı: 102"},
        {"offline-sync/finance-payment", with(paymentEvent, {{"payment_method", "BITCOIN"}}), badPayment},
        {"offline-sync/finance-payment", with(paymentEvent, {{"payment_date", "2026-02-31T09:30:00"}}),
         badPayment},
        {"offline-sync/finance-payment", with(paymentEvent, {{"payment_method", "banka"}}), badPayment},
        {"offline-sync/finance-payment", with(paymentEvent, {{"school_year", "<i>yil</i>"}}), badPayment},
        {"offline-sync/finance-payment", with(paymentEvent, {{"receipt_no", std::string("M-\0", 3)}}),
         "400 receipt_no alanı kontrol karakteri veya yön işareti içeremez."},
        {"offline-sync/finance-payment", with(paymentEvent, {{"payer_name", Json::array({"Ayşe"})}}),
         "400 payer_name alanı metin olmalıdır."},
        {"offline-sync/finance-payment", with(paymentEvent, {{"receipt_no", "M-\ufeff17"}}),
         "400 receipt_no alanı görünmeyen karakter içeremez."},
        {"offline-sync/finance-payment",
         with(paymentEvent, {{"payer_name", std::string(100, 'a')}, {"note", std::string(500, 'n')}}),
         "400 Ödeme açıklaması, ödeyenin adıyla birlikte 500 karakteri aşıyor. Açıklamayı kısaltın."},
    };
    // Years that the settings would not take, on every route that stores one.
    for (const char* year : {"2026-2028", "2027-2026", "9999-0000", "2026-2026"}) {
        // The second year must be the first plus one. These all have the right form of four
        // digits, a dash and four digits, so a check of the form alone would let them through.
        cases.push_back({"finance/account", with(account, {{"school_year", year}}), badAccount});
        cases.push_back({"finance/payment", with(payment, {{"school_year", year}}), badPayment});
        cases.push_back({"offline-sync/finance-account", with(accountEvent, {{"school_year", year}}),
                         "400 Eğitim dönemi geçersiz."});
        cases.push_back(
            {"offline-sync/finance-payment", with(paymentEvent, {{"school_year", year}}), badPayment});
    }
    // Days before any that the payment proof form offers, after this clock's now, or in no zone of the world.
    for (const char* date :
         {"0001-01-01T10:00:00", "1999-12-31T23:59:59", "2100-01-01T00:00:00", "9999-12-31T00:00:00",
          "2026-03-09T14:05:00.001", "2026-03-09T11:05:01Z", "2026-03-09T10:00:00+99:99",
          "2026-03-09T10:00:00+14:01", "2026-03-09T10:00:00-12:30", "2026-03-09T10:00:00+03:60"})
        cases.push_back(
            {"offline-sync/finance-payment", with(paymentEvent, {{"payment_date", date}}), badPayment});
    addStudent({.isActive = false});
    // Taken after the pupils are added, so that whatever their creation writes does not count as a
    // change.
    const QStringList auditBefore = auditTrail();
    for (const auto& [route, body, outcome] : cases)
        EXPECT_EQ(director.post("/api/" + route, body).outcome(), outcome) << body;
    // The sum is 0 only if all three tables are empty. An event id must not be kept for a refused
    // event either, or the corrected event would later be taken for a repeat.
    EXPECT_EQ(count("finance_accounts") + count("finance_payments") + count("processed_sync_events"), 0);
    EXPECT_EQ(auditTrail(), auditBefore);

    // What the forms can give is still stored, at the edges of what they give too.
    EXPECT_EQ(director.post("/api/finance/account", account).status, 200);
    EXPECT_EQ(director.post("/api/finance/payment", payment).status, 201);
    // 600,000 less discounts of 1000 leaves 599,000, which is two instalments of 299,500.
    const Json edges = with(accountEvent, {{"school_year", "2026-2027"},
                                           {"annual_fee_cents", 600'000},
                                           {"payment_plan_json", planOf({299'500, 299'500})}});
    EXPECT_EQ(director.post("/api/offline-sync/finance-account", edges).bytes, R"({"ok":true})");
    // The first day allowed, then the clock's exact now without a zone and in UTC, then the
    // outermost zones. A millisecond after now, or a minute beyond either zone, was refused above.
    for (const char* date : {"2000-01-01T00:00:00", "2026-03-09T14:05:00", "2026-03-09T11:05:00+00:00",
                             "2026-03-08T10:00:00-12:00", "2026-03-09T10:00:00+14:00"}) {
        // The date also serves as event id and receipt number. If these were shared, the later
        // events would be taken for repeats and not stored.
        const Json event =
            with(paymentEvent, {{"event_id", date}, {"receipt_no", date}, {"payment_date", date}});
        EXPECT_EQ(director.post("/api/offline-sync/finance-payment", event).bytes, R"({"ok":true})") << date;
    }
    // One account for each of the two years.
    EXPECT_EQ(count("finance_accounts"), 2);
    // One payment from the form and five from the events.
    EXPECT_EQ(count("finance_payments"), 6);
}

TEST_F(FeeRoutes, AFoundersAccountTakesTheMoneyFromTheDirectorButNotTheSchool) {
    // The mere existence of a founder takes the finance rights from the director; the director's
    // own account is not touched.
    addUser(AppRoles::founder);
    EXPECT_EQ(director.get("/api/finance").outcome(), "403 Aidat görüntüleme yetkiniz yok.");
    EXPECT_EQ(director.post("/api/finance/account", account).outcome(), "403 Aidat değiştirme yetkiniz yok.");
    EXPECT_EQ(director.post("/api/finance/payment", payment).outcome(), "403 Ödeme kaydı yetkiniz yok.");
    EXPECT_EQ(director.post("/api/offline-sync/finance-payment", paymentEvent).outcome(),
              "400 Aidat eşleştirmesi için yönetici gerekir.");
    const Json snapshot = director.get("/api/offline-sync/snapshot").json();
    // The snapshot then has the pupils as its only key. The finance lists are left out altogether,
    // not sent empty.
    EXPECT_EQ(snapshot.size(), 1);
    EXPECT_EQ(snapshot["students"].size(), 1);
}

TEST_F(FeeRoutes, AnAccountEventAppliesOnceAndNeverOverANewerAccount) {
    const auto send = [&](const Json& changes) {
        return director.post("/api/offline-sync/finance-account", with(accountEvent, changes)).bytes;
    };
    FeeStore::storeAccount({elif, "2025-2026", {}, {}, "Eski not", "2026-03-09T14:05:00.000"});
    // One microsecond before the stored time, since 14:05:00 local is 11:05:00 in UTC. Times have
    // to be compared as moments across zones and in full precision; cut to seconds or compared as
    // text, they could give another result.
    EXPECT_EQ(send({{"updated_at", "2026-03-09T11:04:59.999999Z"}}),
              R"({"ok":false,"conflict":true,"message":"Çağrı bilgisayarındaki aidat hesabı daha yeni."})");
    // Uses the same event id as the refused one, which therefore was not marked as processed. Its
    // time equals the stored one, and a tie is accepted. The plan follows the discount: 1000 - 100
    // - 300 - 300 = 300.
    EXPECT_EQ(send({{"discount_cents", 100}, {"payment_plan_json", planOf({300})}}), R"({"ok":true})");
    // The known id is answered before the content matters: with a discount of 1 the plan would no
    // longer add up, yet no error comes, and the snapshot below still shows 100.
    EXPECT_EQ(send({{"discount_cents", 1}}), R"({"ok":true,"already_processed":true})");
    // The blank note of the event has replaced the old one with null, and the local time is given
    // out in UTC.
    EXPECT_EQ(toJsonText(director.get("/api/offline-sync/snapshot").json()["finance_accounts"]),
              QString(R"([{"school_no":"101","school_year":"2025-2026","annual_fee_cents":1000,)"
                      R"("discount_cents":100,"sibling_discount_cents":300,"scholarship_cents":300,)"
                      R"("payment_plan_json":)") +
                  toJsonText(Json(planOf({300}))) +
                  R"(,"note":null,"updated_at":"2026-03-09T11:05:00.000Z"}])");
    // Of the three events only the applied one is recorded; the conflict and the repeat leave no
    // entry.
    EXPECT_THAT(auditTrail().filter("SENKRONIZASYON"),
                ElementsAre("AIDAT_HESABI_ESLESTI|SENKRONIZASYON|Olay=e1|mudur"));
}

TEST_F(FeeRoutes, AnAccountEventFromAheadOfThisClockIsDatedNowAndFreezesNothing) {
    const auto send = [&](const char* eventId, const char* updatedAt, Cents discount) {
        // Fee and other discounts leave 400 before this discount, so the plan is always made for
        // 400 - discount and cannot be the reason for a refusal.
        const Json event = with(accountEvent, {{"event_id", eventId},
                                               {"updated_at", updatedAt},
                                               {"discount_cents", discount},
                                               {"payment_plan_json", planOf({400 - discount})}});
        return director.post("/api/offline-sync/finance-account", event).bytes;
    };
    // Kept as sent, the year 2099 would make every honest change look older from then on. The
    // account is dated with the clock's now instead.
    EXPECT_EQ(send("a", "2099-01-01T00:00:00Z", 0), R"({"ok":true})");
    EXPECT_EQ(storedAccount().updatedAt, "2026-03-09T11:05:00.000Z");

    clock.advance(60s);
    // Local time without a zone, 30 seconds after the account's date and 30 before the clock, so
    // it is newer and applies.
    EXPECT_EQ(send("b", "2026-03-09T14:05:30", 100), R"({"ok":true})");
    EXPECT_EQ(storedAccount().fees.discountCents, 100);

    // An account that was stored with such a time before is not newer than a change made since.
    database().execute("UPDATE finance_accounts SET updated_at = '2099-01-01T00:00:00.000Z'");
    // The stored 2099 lies ahead of the clock and does not win the comparison. The account then
    // takes the event's own time, so ordering works again.
    EXPECT_EQ(send("c", "2026-03-09T14:05:45", 200), R"({"ok":true})");
    EXPECT_EQ(storedAccount().updatedAt, "2026-03-09T11:05:45.000Z");
    // Five seconds before the change just applied, so the normal conflict answer is back.
    EXPECT_EQ(send("d", "2026-03-09T14:05:40", 300),
              R"({"ok":false,"conflict":true,"message":"Çağrı bilgisayarındaki aidat hesabı daha yeni."})");
}

TEST_F(FeeRoutes, APaymentEventWithAKnownReceiptIsNewOnlyWithAnotherAmount) {
    // The answer carries already_processed only for a repeat, so the key's presence is enough to
    // tell.
    const auto isRepeat = [&](const char* eventId, Cents amount) {
        const Json event = with(paymentEvent, {{"event_id", eventId}, {"amount_cents", amount}});
        return director.post("/api/offline-sync/finance-payment", event).json().contains("already_processed");
    };
    EXPECT_FALSE(isRepeat("a", 250));
    // The event id alone decides here: the amount differs, but event a has been dealt with.
    EXPECT_TRUE(isRepeat("a", 251));
    // A new event id with the receipt and amount of a stored payment is the same payment sent
    // another way. With 300 on the next line the receipt covers a second payment.
    EXPECT_TRUE(isRepeat("b", 250));
    EXPECT_FALSE(isRepeat("c", 300));
    const Json payments = director.get("/api/offline-sync/snapshot").json()["finance_payments"];
    ASSERT_EQ(payments.size(), 2);
    // The payer's name has no field in the stored payment and goes into the note. The payment date
    // is used as the creation time too, with its microseconds kept.
    EXPECT_EQ(toJsonText(payments[1]),
              R"({"school_no":"101","school_year":"2025-2026","amount_cents":300,)"
              R"("payment_date":"2026-03-01T09:30:00.123456","payment_method":"BANKA","receipt_no":"M-17",)"
              R"("note":"Ödeyen: Ayşe","is_cancelled":0,"created_at":"2026-03-01T09:30:00.123456"})");
    // Four events but three entries: a second sending of the same event id is answered without
    // one, while event b, matched by its receipt, is recorded as already matched.
    EXPECT_THAT(auditTrail().filter("SENKRONIZASYON"),
                ElementsAre(Holds("ODEME_ESLESTI"), Holds("ODEME_ZATEN_ESLESMIS"), Holds("ODEME_ESLESTI")));
}

TEST_F(FeeRoutes, AReceiptNumberTypedWithTheOtherKeyboardsIIsAKnownReceipt) {
    const auto isRepeat = [&](const char* eventId, const char* receiptNo) {
        const Json event = with(paymentEvent, {{"event_id", eventId}, {"receipt_no", receiptNo}});
        return director.post("/api/offline-sync/finance-payment", event).json().contains("already_processed");
    };
    // Turkish has two letters, i with capital İ and ı with capital I, so changing the case by one
    // rule alone would leave some of these three spellings apart. Event ids differ and the amounts
    // agree, so only the receipt number can make a repeat.
    EXPECT_FALSE(isRepeat("a", "bi-204"));
    EXPECT_TRUE(isRepeat("b", "Bİ-204"));
    EXPECT_TRUE(isRepeat("c", "BI-204"));
    EXPECT_EQ(director.get("/api/offline-sync/snapshot").json()["finance_payments"].size(), 1);
}

TEST_F(FeeRoutes, AttendanceIsStoredWholeAndKeepsANoteThatWasNotSent) {
    const auto save = [&](const std::vector<Json>& records) {
        return director.post("/api/attendance", {{"date", "2026-03-09"}, {"records", records}}).outcome();
    };
    // Gives the status and note of the first pupil as a small JSON text, in which a null can be
    // told from an empty string.
    const auto stored = [&] {
        const Json row = director.get("/api/attendance?date=2026-03-09").json()["students"][0];
        return toJsonText(Json::array({row["status"], row["note"]}));
    };
    const Json late = {{"student_id", elif}, {"status", "GEC_KALDI"}};
    // The first record is good and the second is not, once for its status and once for its pupil.
    // Neither attempt may store the good one, which the two nulls below confirm.
    EXPECT_EQ(save({late, with(late, {{"status", "geldi"}})}), failed);
    EXPECT_EQ(save({late, with(late, {{"student_id", 99}})}), failed);
    EXPECT_EQ(stored(), "[null,null]");

    EXPECT_EQ(save({with(late, {{"status", "IZINLI"}, {"note", " Raporlu "}})}), "200");
    // Without a note the earlier one stays, trimmed, although the status changes. An explicit
    // null, sent next, removes it.
    save({late});
    EXPECT_EQ(stored(), R"(["GEC_KALDI","Raporlu"])");
    save({with(late, {{"note", nullptr}})});
    EXPECT_EQ(stored(), R"(["GEC_KALDI",null])");

    EXPECT_EQ(auditTrail().last(),
              "UZAK_YOKLAMA_KAYDEDILDI|DEVAM_TAKIP|Tarih=2026-03-09; OgrenciSayisi=1|mudur");
    EXPECT_EQ(director.get("/api/attendance?date=9.3.2026").outcome(), "400 Yoklama tarihi geçersiz.");
    EXPECT_EQ(director.post("/api/attendance", {{"date", "2026-03-09"}}).outcome(),
              "400 Yoklama kayıtları geçersiz.");
}

TEST_F(FeeRoutes, AttendanceTakesOnlyDaysThatAreOnTheCalendar) {
    // One good record for all days, so only the date can decide the answer.
    const Json records = Json::array({{{"student_id", elif}, {"status", "GELDI"}}});
    const QStringList auditBefore = auditTrail();
    // Nor days that the day picker does not offer: from 2020 to a year and a day ahead.
    for (const char* day : {"2026-02-29", "2026-02-30", "2026-02-31", "2026-04-31", "9999-99-99",
                            "9999-12-31", "1000-01-01", "1900-01-01", "2019-12-31", "2027-03-11"}) {
        EXPECT_EQ(director.post("/api/attendance", {{"date", day}, {"records", records}}).outcome(),
                  "400 Yoklama kayıtları geçersiz.")
            << day;
    }
    // Reading is tried only with days that no calendar has. Left to overflow, 30 February would
    // quietly show the register of a day in March.
    for (const char* day : {"2026-02-29", "2026-02-30", "2026-02-31", "2026-04-31", "9999-99-99"})
        EXPECT_EQ(director.get(QString("/api/attendance?date=") + day).outcome(),
                  "400 Yoklama tarihi geçersiz.")
            << day;
    EXPECT_EQ(count("student_attendance"), 0);
    EXPECT_EQ(auditTrail(), auditBefore);

    // The edges that must still work: the first day offered, a real leap day, and a year and a day
    // after the clock's 9 March 2026. One day later was refused above.
    for (const char* day : {"2020-01-01", "2020-02-29", "2027-03-10"}) {
        EXPECT_EQ(director.post("/api/attendance", {{"date", day}, {"records", records}}).status, 200);
        EXPECT_EQ(director.get(QString("/api/attendance?date=") + day).json()["students"][0]["status"],
                  "GELDI");
    }
}

TEST_F(FeeRoutes, AttendanceTakesOnlyANoteThatTheRegistersLineWouldTake) {
    const Json mark = {{"student_id", elif}, {"status", "IZINLI"}};
    const auto save = [&](const Json& note) {
        const Json records = Json::array({with(mark, {{"note", note}})});
        return director.post("/api/attendance", {{"date", "2026-03-09"}, {"records", records}}).outcome();
    };
    // The first note needs its length, 8, because it contains a zero character that would
    // otherwise end it. The others hold line breaks, an escape character, marks that change the
    // text direction, one character too many, or no text at all.
    const Json refused[] = {std::string("Rapor\0lu", 8),
                            "Rapor\r\nlu",
                            "Rapor\u001b[2J",
                            "\u202eulropaR",
                            "Raporlu\u200f",
                            std::string(501, 'n'),
                            Json::array({"Raporlu"}),
                            Json::object({{"not", "Raporlu"}})};
    const QStringList auditBefore = auditTrail();
    // A record that fails its check fails the whole batch, which the caller hears as any other failure.
    for (const Json& note : refused)
        EXPECT_EQ(save(note), failed) << note;
    // Written as text because a Json object cannot hold a key twice. Picking either of the two
    // statuses would be a guess, so the record is refused.
    const QByteArray twice = R"({"date":"2026-03-09","records":[{"student_id":)" + QByteArray::number(elif) +
                             R"(,"status":"IZINLI","status":"GELDI"}]})";
    EXPECT_EQ(director.send("POST", "/api/attendance", twice).outcome(), failed);
    EXPECT_EQ(count("student_attendance"), 0);
    EXPECT_EQ(auditTrail(), auditBefore);

    // The letters Ö and ğ are sent as plain letters followed by combining marks. They are stored
    // as single characters and without the outer spaces, so the same word typed in either way
    // compares equal.
    EXPECT_EQ(save(" O\u0308g\u0306retmene bildirildi "), "200");
    EXPECT_EQ(director.get("/api/attendance?date=2026-03-09").json()["students"][0]["note"],
              "Öğretmene bildirildi");
    // The longest note allowed; 501 characters were refused above.
    EXPECT_EQ(save(std::string(500, 'n')), "200");
}

} // namespace
} // namespace merovia::test
