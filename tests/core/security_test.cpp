/*
 * Checks the audit log's hash chain, the rights of roles, the rules for passwords and their
 * records, and secrets stored for one user or for the whole machine. The audit and secret tests
 * run on the SchoolTest fixture and work on its database and folders, while the guard and password
 * tests stand alone. Several tests change stored state behind a service's back, by SQL or by
 * rewriting a file, and then ask the service to verify or read it. Steps within a test build on
 * the rows and files that earlier steps left, so their order matters.
 */
#include "base/crypto.h"
#include "base/files.h"
#include "core/security/password_service.h"
#include "core/security/repository.h"
#include "core/security/secret_store.h"
#include "data/application_paths.h"
#include "os/system.h"
#include "support/processes.h"
#include "support/test.h"

#include <sys/stat.h>

namespace merovia::test {
namespace {

using testing::Each;
using testing::ElementsAre;

class Audit : public SchoolTest {
protected:
    static void write(int records) {
        for (int index = 0; index < records; ++index)
            AuditLogService().write(database(), {"DENEME", "TEST", QString::number(index)});
    }
};

// The fixed clock and fixed fields make the hash repeatable. A change to how a record is turned
// into JSON, such as its escaping, would give another hash than the one expected here.
TEST_F(Audit, TheHashAgreesWithOneComputedElsewhere) {
    const FakeClock clock("2026-03-09T14:05:00");
    // The text mixes quotes, a newline, a control character, both slashes and Turkish letters,
    // where JSON writers tend to differ. An octal escape ends after three digits, so the "a" after
    // \001 stays a letter; a hex escape would have swallowed it.
    AuditLogService().write(database(), {"OGRENCI_EKLENDI", "OGRENCI", "Ad=\"Çağrı\"\n\001a/b\\", "müdür"});
    // From Python's json.dumps and hashlib.sha256.
    EXPECT_EQ(database().text("SELECT entry_hash FROM audit_logs"),
              "5dc895f0cdb398a9e4b8c05aeb2d4b7f810cd39d5df341d199582384105c67f6");
}

// Both records carry the number 0 because write() counts from 0 at each call. They differ in the
// actor alone: nobody is signed in for the first.
TEST_F(Audit, TheActorIsTheSessionsUserOrTheSystem) {
    write(1);
    signIn(AppRoles::director);
    write(1);
    EXPECT_THAT(auditTrail(), ElementsAre("DENEME|TEST|0|SYSTEM", "DENEME|TEST|0|mudur"));
}

TEST_F(Audit, VerifyingFindsTheFirstChangedOrMissingRecord) {
    database().transaction([] { write(1200); });
    // This row is inserted without a hash and lies between chained records. It must be counted as
    // older than the chain, and the next record must still link to the one before it: 1200 + 1
    // verified, 1 old.
    database().insert("audit_logs", {{"category", "ESKI"}, {"action", "ESKI"}, {"created_at", "2020"}});
    write(1);
    const AuditIntegrityResult whole = AuditLogService::verify(database());
    EXPECT_EQ(whole.verifiedCount, 1201);
    EXPECT_EQ(
        whole.message,
        "Yeni kayıt zinciri doğrulandı. 1 eski kayıt zincir öncesi olduğu için yalnızca bilgi amaçlıdır.");

    // A missing record shows at its successor: with 1100 gone, 1101 is the first whose link no
    // longer fits.
    database().execute("DELETE FROM audit_logs WHERE id = 1100");
    EXPECT_EQ(AuditLogService::verify(database()).message, "Kayıt zinciri 1101 numaralı satırda kopmuş.");

    // The gap at 1101 is still there, so an answer of 2 shows that the earliest fault is the one
    // reported.
    database().execute("UPDATE audit_logs SET details = 'başka' WHERE id = 2");
    const AuditIntegrityResult broken = AuditLogService::verify(database());
    EXPECT_FALSE(broken.isValid);
    EXPECT_EQ(broken.firstBrokenId, 2);
    EXPECT_EQ(broken.message, "2 numaralı işlem kaydının içeriği değiştirilmiş olabilir.");
}

// Each record depends on the one before it. If both processes built on the same last record, the
// chain would fork and verification would fail; 2 times 60 records must give 120 in one line.
TEST_F(Audit, TwoProcessesWritingAtOnceLeaveOneChain) {
    ASSERT_TRUE(runInProcesses(2, [](int) { write(60); }));
    const AuditIntegrityResult result = AuditLogService::verify(database());
    EXPECT_EQ(result.message, "Zincirlenmiş tüm işlem kayıtları doğrulandı.");
    EXPECT_EQ(result.verifiedCount, 120);
}

/// The first letter of each right that the user has: school, users, system (T), finance, reports, another's
/// account.
QString rightsOf(const AppUser& user) {
    const SessionContext session = SessionContext::forUser(user);
    const AuthorizationGuard guard(session);
    // The letters are collected in the order of this table, so expected texts must keep it. Asking
    // about user.id + 1 rules out the "same user" case, which leaves the right to manage users as
    // the deciding one.
    const std::pair<char, std::function<void()>> checks[] = {
        {'S', [&] { guard.requireManageSchool(); }},
        {'U', [&] { guard.requireManageUsers(); }},
        {'T', [&] { guard.requireManageSystem(); }},
        {'F', [&] { guard.requireManageFinance(); }},
        {'R', [&] { guard.requireViewReports(); }},
        {'A', [&] { guard.requireSameUserOrManageUsers(user.id + 1); }},
    };
    QString rights;
    for (const auto& [letter, check] : checks) {
        try {
            check();
            rights += letter;
        } catch (const AuthorizationException& refusal) {
            // The refusal's code must tell the two reasons apart: AUTHENTICATED for an inactive
            // account, and something else for an active one that lacks the right.
            EXPECT_EQ(refusal.code() == "AUTHENTICATED", !user.isActive);
        }
    }
    return rights;
}

TEST(Guard, EachRoleHasItsRightsAndAnInactiveAccountNone) {
    // The lower-case "kurucu" has no rights although "KURUCU" has all six, so role names are
    // matched by exact case.
    const std::pair<const char*, const char*> roles[] = {
        {"KURUCU", "SUTFRA"}, {"GENEL_MUDUR", "STR"}, {"MUDUR", "SUTFRA"}, {"MUDUR_YARDIMCISI", "SR"},
        {"YONETICI", "STFR"}, {"MUHASEBE", "FR"},     {"OGRETMEN", "R"},   {"CAGRI_BIRIMI", ""},
        {"KULLANICI", ""},    {"kurucu", ""},
    };
    for (const auto& [role, rights] : roles)
        EXPECT_EQ(rightsOf({.role = role}), rights) << role;
    // An active founder passes all six checks, so the empty result comes from the inactive account
    // alone.
    EXPECT_EQ(rightsOf({.role = AppRoles::founder, .isActive = false}), "");
}

TEST(Passwords, FollowTheRulesExceptForTheDirectorsPin) {
    const auto refusal = [](const char* password) {
        return messageOf([=] { PasswordService::createRecord(password); });
    };
    EXPECT_EQ(refusal("1234"), "Şifre en az 8 karakter olmalıdır.");
    // The last password has eight characters and a digit, but é does not count as a letter here.
    // The Turkish letters of the next check do, at the same length.
    for (const char* password : {"12345678", "abcdefgh", "ééééééé1"})
        EXPECT_EQ(refusal(password), "Şifre en az bir harf ve bir rakam içermelidir.");
    EXPECT_NO_THROW(PasswordService::validatePassword("ığüşöçı1"));
    EXPECT_TRUE(PasswordService::createRecord("1234", PasswordService::DirectorPin::Allow).matches("1234"));
    // The trailing newline would slip past a pattern whose end mark also matches before a final
    // line break, and the last text consists of digits that are not ASCII.
    for (const char* text : {"12345", "123a", "1234\n", "١٢٣٤"})
        EXPECT_FALSE(PasswordService::isDirectorPin(text)) << text;
}

TEST(Passwords, ADamagedRecordMatchesNothing) {
    const PasswordRecord record = PasswordService::createRecord("Şifrem2026");
    EXPECT_TRUE(PasswordService::verify(record, "Şifrem2026"));
    EXPECT_FALSE(PasswordService::verify(record, "şifrem2026"));
    EXPECT_NE(PasswordService::createRecord("Şifrem2026").salt, record.salt);

    // The shortened hash agrees with the real one in each byte it still has, so a comparison that
    // stopped at the shorter length would accept it.
    const QString shortHash = crypto::decodeBase64(record.hash)->left(31).toBase64();
    for (const PasswordRecord& damaged : {PasswordRecord{record.hash, record.salt, 0},
                                          {record.hash, "!"},
                                          {shortHash, record.salt},
                                          {"", ""}})
        EXPECT_FALSE(PasswordService::verify(damaged, "Şifrem2026"));
}

using Secrets = SchoolTest;

TEST_F(Secrets, AreUnreadableOnDiskAndADamagedOneIsMissing) {
    SecretStore::write("../kamera", "çok gizli");
    EXPECT_EQ(SecretStore::read("../kamera"), "çok gizli");

    const QDir store(os::secretStoreFolder());
    EXPECT_FALSE(QFile::permissions(store.filePath("store.key")) & (QFile::ReadGroup | QFile::ReadOther));
    // The name "../kamera" contains a path, yet its file must turn up directly in the store's
    // folder; at(0) relies on that.
    const QString file = store.filePath(store.entryList({"*.secret"}).at(0));
    const QByteArray sealed = readFile(file);
    EXPECT_FALSE(sealed.contains("gizli"));
    // An empty file, one that lost its last byte and one of foreign content must each read as
    // missing instead of throwing.
    for (const QByteArray& damaged : {QByteArray(), sealed.chopped(1), QByteArray(64, 'x')}) {
        writeFileAtomically(file, damaged);
        EXPECT_EQ(SecretStore::read("../kamera"), std::nullopt);
    }

    // Writing again gives a sound secret first, so that the next failure can come from the
    // replaced key alone.
    SecretStore::write("../kamera", "yeni");
    writeFileAtomically(store.filePath("store.key"), "kısa");
    EXPECT_EQ(SecretStore::read("../kamera"), std::nullopt);
}

TEST_F(Secrets, TheMachinesAreSharedByItsAccountsAndAUsersAreNot) {
    SecretStore::write("kamera", "makine", SecretScope::machine);
    // The same name is used in both scopes, so the two values must not overwrite each other.
    SecretStore::write("kamera", "kullanıcı");
    // The user's store follows this variable, so a new folder stands for another account on the
    // same machine.
    qputenv("XDG_DATA_HOME", path("other-account").toUtf8());
    EXPECT_EQ(SecretStore::read("kamera", SecretScope::machine), "makine");
    EXPECT_EQ(SecretStore::read("kamera"), std::nullopt);

    const QDir folder(ApplicationPaths::secretsFolder());
    EXPECT_FALSE(QFile::permissions(folder.path()) & (QFile::ReadOther | QFile::ExeOther));
    EXPECT_FALSE(QFile::permissions(folder.filePath("machine.key")) & QFile::ReadOther);
    EXPECT_FALSE(readFile(folder.filePath(folder.entryList({"*.secret"}).at(0))).contains("makine"));
    SecretStore::remove("kamera", SecretScope::machine);
    EXPECT_EQ(SecretStore::read("kamera", SecretScope::machine), std::nullopt);
}

/// The mode bits of a file or folder.
mode_t modeOf(const QString& path) {
    // The mask keeps the permission bits with set-user, set-group and sticky, and drops the file
    // type. If stat fails, the zeroed struct gives 0 besides the failed expectation.
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

TEST_F(Secrets, TheMachinesReachTheGroupWhateverRightsTheWritingAccountGivesNewFiles) {
    // An account that gives new files no rights beyond its own, as a hardened one does.
    const mode_t usualMask = ::umask(077);
    // The first write has to make the key and the secret, the second replaces the secret, so both
    // paths run under the strict mask.
    SecretStore::write("kamera", "makine", SecretScope::machine);
    SecretStore::write("kamera", "yeni", SecretScope::machine);
    ::umask(usualMask);

    const QDir folder(ApplicationPaths::secretsFolder());
    // The group bit makes whatever another account adds later belong to the folder's group, not to that
    // account's own.
    EXPECT_EQ(modeOf(folder.path()), S_ISGID | S_IRWXU | S_IRWXG);
    // With a mask of 077, asking for 0660 at creation would give 0600, so the mode cannot come
    // from a plain creation.
    EXPECT_EQ(modeOf(folder.filePath("machine.key")), 0660);
    EXPECT_EQ(modeOf(folder.filePath(folder.entryList({"*.secret"}).at(0))), 0660);
    EXPECT_EQ(SecretStore::read("kamera", SecretScope::machine), "yeni");
}

TEST_F(Secrets, ProcessesThatMakeTheFirstKeyAtOnceShareIt) {
    // A race does not show on each run, so it is tried five times, and removing the folder makes
    // the processes need a new key each time.
    for (int round = 0; round < 5; ++round) {
        QDir(os::secretStoreFolder()).removeRecursively();
        ASSERT_TRUE(
            runInProcesses(4, [](int index) { SecretStore::write(QString::number(index), "değer"); }));
        // If a process had sealed its value with a key that another one then replaced, that value
        // would read as missing here.
        const OptionalText values[] = {SecretStore::read("0"), SecretStore::read("1"), SecretStore::read("2"),
                                       SecretStore::read("3")};
        EXPECT_THAT(values, Each(OptionalText("değer")));
    }
}

} // namespace
} // namespace merovia::test
