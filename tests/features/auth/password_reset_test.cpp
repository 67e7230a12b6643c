/*
 * Follows a password reset from the request code, through the support desk's signed answer, to the
 * changed account. SupportDesk plays the other side: it reads request codes and signs answers,
 * with single fields replaced where a test needs a bad one. PasswordResetRepository matches an
 * answer to its stored request and checks it, then backs up the database before changing the
 * account. A fake clock fixes the times, so lifetimes, backup names and messages can be compared
 * exactly.
 */
#include "base/files.h"
#include "data/application_paths.h"
#include "features/auth/data/password_reset_repository.h"
#include "features/auth/data/user_repository.h"
#include "features/auth/services/support_signature_verifier.h"
#include "support/stand_in.h"
#include "support/support_desk.h"
#include "support/test.h"

#include <thread>

namespace merovia::test {
namespace {

class PasswordResetTest : public SchoolTest {
protected:
    // The UPDATE has no condition and must run before the accountant is added. That way only the
    // director, account 1, has an e-mail address and a phone number.
    PasswordResetTest() {
        addUser(AppRoles::director);
        database().execute("UPDATE app_users SET email = 'ayse@okul.example', phone = '05320001122'");
        addUser(AppRoles::accountant);
    }

    QString request(const QString& identifier = {}) { return resets.createRequest(identifier).requestCode; }

    QString refusalOf(const QString& code) {
        return messageOf([&] { resets.applyResponseCode(code); });
    }

    FakeClock clock;
    SupportDesk support;
    PasswordResetRepository resets;
};

TEST_F(PasswordResetTest, ARequestFindsOneActiveAccountAndReplacesItsEarlierOnes) {
    // An empty identifier finds the director, as do a username with other case and blanks, an
    // e-mail address and a phone number in another notation.
    for (const char* identifier : {"", " MUDUR ", "Ayse@Okul.example", "+90 (532) 000 11 22"})
        EXPECT_EQ(resets.createRequest(identifier).username, "mudur") << identifier;
    // Four requests were made, but each new one closes the one before, so a single one is left
    // waiting.
    EXPECT_EQ(count("password_reset_requests WHERE status = 'BEKLIYOR'"), 1);
    EXPECT_EQ(resets.createRequest("muhasebe").contactHint, "Kayıtlı iletişim bilgisi yok");

    const Json content = SupportDesk::read(request());
    // The rid and n values differ between requests and are copied from the content itself;
    // everything else, including the order of fields, is compared as text. The two times lie
    // 1,800,000 ms apart, a lifetime of 30 minutes.
    EXPECT_EQ(
        toJsonText(content),
        QString(
            R"({"v":1,"rid":"%1","uid":1,"u":"mudur","dn":"Ayşe Yıldırım","r":"MUDUR","ch":"a***@okul.example / ••• ••• 1122","n":"%2","iat":1773054300000,"exp":1773056100000})")
            .arg(textOf(content["rid"]), textOf(content["n"])));

    // Gives both accounts the same number, which makes it ambiguous. It is also entered without
    // its leading zero and must still match.
    database().execute("UPDATE app_users SET phone = '05320001122'");
    EXPECT_THAT(messageOf([&] { request("5320001122"); }), Holds("Birden fazla hesap eşleşti."));
    database().execute("UPDATE app_users SET is_active = 0");
    EXPECT_EQ(messageOf([&] { request("mudur"); }), "Bu bilgiyle eşleşen aktif kullanıcı hesabı bulunamadı.");
}

TEST_F(PasswordResetTest, TheMailLinkSpellsBlanksAsPercent20) {
    const StandIn mail("xdg-open");
    const PasswordResetRequestInfo info = resets.createRequest("");
    EXPECT_TRUE(resets.openSupportEmail(info));

    // The mail program runs as a process of its own, so the test waits until its call has been
    // recorded.
    const QString link = mail.waitForCalls().front().arguments.front();
    // In a mail link a "+" stands for itself, so a blank has to be written as %20 to be shown as
    // one.
    EXPECT_THAT(link, Holds("?subject=Merovia%20%C5%9Eifre%20"));
    // The request is made at 14:05 and lasts 30 minutes, hence 14:35.
    EXPECT_THAT(QUrl::fromPercentEncoding(link.toUtf8()),
                Holds("Talep süresi: 09.03.2026 14:35\n\nTALEP KODU:\n" + info.requestCode + "\n"));
}

TEST_F(PasswordResetTest, ASignedCodeResetsTheAccountAfterABackup) {
    // Locks the account first, so the login further down also proves that the reset lifts the
    // lock.
    database().execute("UPDATE app_users SET failed_login_count = 5, locked_until = '2027-01-01T00:00:00'");
    const QString code = support.answer(request());

    // A code copied from a mail may be wrapped, so blanks and line breaks around and inside it
    // have to be ignored.
    EXPECT_EQ(resets.applyResponseCode(" " + QString(code).insert(40, "\r\n ")).username, "yeni.mudur");

    EXPECT_THAT(auditTrail().last(),
                Holds("; Yedek=20260309_140500; OgrenciKartPinVerileriDegismedi=true|SIGNED_REMOTE_RESET"));
    EXPECT_TRUE(
        UserRepository().login("yeni.mudur", SupportDesk::temporaryPassword).value().mustChangePassword);
    // One whole database written by SQLite itself, not the live files copied beside each other.
    const QString folder = ApplicationPaths::patchBackupFolder() + "/remote_password_reset/20260309_140500";
    // Exactly one file may be there, so no -wal or -shm file of SQLite lies beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList("merovia.db"));
    Database backup(folder + "/merovia.db", Database::Access::ReadOnly);
    // The old username in the copy proves that the backup was made before the change.
    EXPECT_EQ(backup.text("SELECT username FROM app_users WHERE id = 1"), "mudur");
    EXPECT_EQ(refusalOf(code), "Bu talep daha önce kullanılmış veya iptal edilmiş.");
}

TEST_F(PasswordResetTest, ACodeAppliedSideBySideWorksOnce) {
    const QString code = support.answer(request());
    {
        // A jthread joins when destroyed, so the end of this block waits for the four calls before
        // the audit trail is read.
        std::vector<std::jthread> appliers;
        for (int applier = 0; applier < 4; ++applier)
            appliers.emplace_back([&] { refusalOf(code); });
    }
    // Four threads apply the same code, and one success record means that checking and using up
    // the request cannot be split between them.
    EXPECT_EQ(auditTrail().filter("UZAKTAN_SIFRE_SIFIRLANDI").size(), 1);
}

TEST_F(PasswordResetTest, ABadCodeChangesNothing) {
    // The second request closes this one, so even a correctly signed answer to it has to be
    // refused.
    const QString replaced = request();
    const QString waiting = request();
    const QString good = support.answer(waiting);
    // Keeps the prefix and content of another properly signed answer but drops its signature.
    // Joined to the signature of the good code, it must not pass.
    const QString otherPayload = support.answer(waiting, {{"nu", "korsan"}}).section('.', 0, 1);
    const qint64 expiry = SupportDesk::read(waiting)["exp"];
    // The times sit on the edges. The expiry minus 1,800,000 ms is the present moment, which
    // already counts as expired, and the expiry plus 1 is a single millisecond longer than the
    // request allows.
    const std::pair<QString, const char*> cases[] = {
        {waiting, "Sıfırlama kodu biçimi geçersiz."},
        {"WEQRES1.a*b.c", "Sıfırlama kodu çözülemedi."},
        {otherPayload + "." + good.section('.', 2), "Sıfırlama kodunun imzası geçerli değil."},
        {otherPayload + "." + QString(342, 'A'), "Sıfırlama kodunun imzası geçerli değil."},
        {otherPayload + ".", "Sıfırlama kodunun imzası geçerli değil."},
        {support.sign("[1]"), "Sıfırlama içeriği geçersiz."},
        {support.answer(waiting, {{"nu", " ab "}}), "Sıfırlama kodunda eksik alan var."},
        {support.answer(waiting, {{"exp", expiry - 1'800'000}}), "Sıfırlama kodunun süresi dolmuş."},
        {support.answer(waiting, {{"uid", "2"}}), "Bu bilgisayarda eşleşen talep bulunamadı."},
        {support.answer(replaced), "Bu talep daha önce kullanılmış veya iptal edilmiş."},
        {support.answer(waiting, {{"exp", expiry + 1}}), "Yanıt süresi talep süresini aşamaz."},
        {support.answer(waiting, {{"tp", "12345678"}}), "Şifre en az bir harf ve bir rakam içermelidir."},
    };
    for (const auto& [code, message] : cases)
        EXPECT_EQ(refusalOf(code), message);

    // A plain file now stands where the backup folder belongs. The code itself is good, but
    // without a backup the reset must fail before it touches the account.
    writeFileAtomically(ApplicationPaths::patchBackupFolder() + "/remote_password_reset", "in the way");
    EXPECT_THROW(resets.applyResponseCode(good), FileError);
    // Has to come after the other cases, because with an unusable key no signature passes any
    // more.
    SupportSignatureVerifier::replaceKey("no key");
    EXPECT_EQ(refusalOf(good), "Sıfırlama kodunun imzası geçerli değil.");

    // None of these refusals used up an attempt, and the request is still open for a good answer.
    EXPECT_EQ(count("password_reset_requests WHERE status = 'BEKLIYOR' AND attempts = 0"), 1);
    EXPECT_TRUE(UserRepository().login("mudur", accountPassword));
}

TEST_F(PasswordResetTest, BadAttemptsAndTimeCloseARequest) {
    const QString attacked = request();
    // These answers are signed but carry the wrong n. Together with the taken username below,
    // which matches despite its capitals, they make five counted failures.
    for (int attempt = 0; attempt < 4; ++attempt)
        EXPECT_EQ(refusalOf(support.answer(attacked, {{"n", "başka"}})), "Kod bu talebe ait değil.");
    EXPECT_EQ(refusalOf(support.answer(attacked, {{"nu", "MUHASEBE"}})),
              "Bu yeni kullanıcı adı başka bir hesapta kullanılıyor.");
    // The answer is correct this time, but the fifth failure has already closed the request.
    EXPECT_EQ(refusalOf(support.answer(attacked)), "Talep çok fazla hatalı deneme nedeniyle kapatıldı.");

    const QString forgotten = request();
    // Exactly the lifetime of a request, so one that has just reached its end already counts as
    // expired.
    clock.advance(1800s);
    // The answer claims a far later expiry, close to the largest 64-bit number, yet the request's
    // own time decides.
    EXPECT_EQ(refusalOf(support.answer(forgotten, {{"exp", 9'000'000'000'000'000'000}})),
              "Şifre sıfırlama talebinin süresi dolmuş.");
    EXPECT_EQ(count("password_reset_requests WHERE status IN ('HATALI_DENEME_KAPALI', 'SURESI_DOLDU')"), 2);
}

} // namespace
} // namespace merovia::test
