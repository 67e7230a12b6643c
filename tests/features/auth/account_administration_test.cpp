/*
 * Exercises the rules for creating, editing and unlocking accounts and for changing a password.
 * What is allowed depends on two things: which accounts already exist and who holds the current
 * session. The tests therefore build up accounts step by step, switch sessions where needed, and
 * compare exact refusal messages. The last one lets two processes carry out the first setup
 * against the same database.
 */
#include "data/database/database_service.h"
#include "features/auth/data/user_repository.h"
#include "features/auth/services/first_setup.h"
#include "support/processes.h"
#include "support/test.h"

namespace merovia::test {
namespace {

class AccountAdministrationTest : public SchoolTest {
protected:
    // The default password meets the length and character rules, so a draft made with it fails
    // only for the reason under test. In an edit, an empty password means that the stored one is
    // kept.
    static UserDraft draft(const QString& username, const QString& role,
                           const QString& password = "Parola123") {
        return {.username = username, .displayName = "Kemal Er", .role = role, .password = password};
    }

    QString refusalOf(const UserDraft& draft) {
        return messageOf([&] { users.createUser(draft); });
    }

    UserRepository users;
};

TEST_F(AccountAdministrationTest, OnlyTheFirstDirectorNeedsNoSessionAndMayUseAPin) {
    // No account exists yet, so no session is asked for, but the first account has to be a
    // director.
    EXPECT_EQ(refusalOf(draft("kurucu", AppRoles::founder)), "İlk kullanıcı hesabı müdür rolünde olmalıdır.");
    users.createUser(draft("kemal", AppRoles::director, "1234"));
    // One account now exists, so the same kind of call without a session is refused.
    EXPECT_THROW(users.createUser(draft("ikinci", AppRoles::director)), AuthorizationException);

    SessionContext::instance().start(users.login("kemal", "1234").value());
    // The four digits accepted for the first director are too short for an account made from
    // within a session.
    EXPECT_EQ(refusalOf(draft("ikinci", AppRoles::director, "1234")), "Şifre en az 8 karakter olmalıdır.");
}

TEST_F(AccountAdministrationTest, FieldsAreCheckedAndStoredInOneForm) {
    signIn();
    // The length is measured without the outer blanks, so " ab " counts as 2 characters.
    EXPECT_EQ(refusalOf(draft(" ab ", AppRoles::teacher)), "Kullanıcı adı en az 3 karakter olmalıdır.");
    EXPECT_EQ(refusalOf({.username = "kemal", .displayName = " "}), "Ad soyad alanı zorunludur.");
    // The text "mudur" is a username here; role codes are compared exactly, and that of the
    // director is in capitals.
    EXPECT_EQ(refusalOf(draft("kemal", "mudur")), "Geçersiz kullanıcı rolü.");
    // The signed-in director is already called "mudur", so names that differ only in case count as
    // the same.
    EXPECT_EQ(refusalOf(draft("Mudur", AppRoles::teacher)),
              "Bu kullanıcı adı başka bir hesapta kullanılıyor.");

    // Blanks, capitals and phone punctuation are tidied before storing: "+90 (532) 000 11 22"
    // becomes 05320001122.
    UserDraft kemal = draft(" kemal ", AppRoles::teacher);
    kemal.email = " Kemal@Okul.Example ";
    kemal.phone = "+90 (532) 000 11 22";
    const AppUser stored = users.getUserById(users.createUser(kemal)).value();

    EXPECT_EQ(stored.email, "kemal@okul.example");
    EXPECT_EQ(stored.phone, "05320001122");
    // Exactly one record: the refused drafts above left none.
    EXPECT_THAT(auditTrail(),
                testing::ElementsAre("KULLANICI_EKLENDI|YETKI|Kullanici=kemal; Rol=OGRETMEN|mudur"));
}

TEST_F(AccountAdministrationTest, TheFounderTakesOverAndCannotBeRemoved) {
    const AppUser director = signIn();
    const auto refusalOfEdit = [this](Id id, const UserDraft& edited) {
        return messageOf([&] { users.updateUser(id, edited); });
    };
    // An existing account cannot be promoted to founder by an edit; a new one has to be created.
    EXPECT_THAT(refusalOfEdit(director.id, draft("mudur", AppRoles::founder)), Holds("Kurucu rolü yeni bir"));
    const Id founder = users.createUser(draft("kurucu", AppRoles::founder));

    // The director's session has not changed, yet the founder's existence alone takes the right to
    // manage accounts away from it.
    EXPECT_THAT(refusalOf(draft("ali", AppRoles::teacher)), Holds("yetkilerini Kurucu yönetir"));
    EXPECT_THROW(users.updateUser(founder, draft("kurucu", AppRoles::founder)), AuthorizationException);
    EXPECT_THROW(users.unlockUser("mudur", founder), AuthorizationException);
    EXPECT_THROW(users.getUsers(), AuthorizationException);

    SessionContext::instance().start(users.login("kurucu", "Parola123").value());
    UserDraft passive = draft("kurucu", AppRoles::founder, "");
    passive.isActive = false;
    EXPECT_THAT(refusalOfEdit(founder, passive), Holds("pasife alınamaz"));
    EXPECT_THAT(refusalOfEdit(founder, draft("kurucu", AppRoles::director, "")),
                Holds("rolü değiştirilemez"));
    // An unknown id gets its own message, even with a draft that would be refused for the founder.
    EXPECT_EQ(refusalOfEdit(99, passive), "Kullanıcı bulunamadı.");
    EXPECT_EQ(refusalOf(draft("ortak", AppRoles::founder)), "Bu okul için zaten bir Kurucu hesabı tanımlı.");
    // The id of the acting user must be that of the session. The founder is signed in here, so
    // passing the director's id is refused.
    EXPECT_EQ(messageOf([&] { users.unlockUser("Kurucu", director.id); }),
              "İşlemi yapan kullanıcı doğrulanamadı.");
}

TEST_F(AccountAdministrationTest, OnlyAnEditWithAPasswordLiftsTheLockAndForcesAChange) {
    signIn();
    const Id id = addUser(AppRoles::teacher).id;
    // The lock lies far in the future, so it cannot run out by itself during the test.
    database().execute("UPDATE app_users SET locked_until = '2999-01-01T00:00:00' WHERE id = ?", {id});

    // An empty password changes the role but leaves the lock in place.
    users.updateUser(id, draft("kemal", AppRoles::accountant, ""));
    EXPECT_TRUE(users.getUserById(id).value().isLocked());
    users.updateUser(id, draft("kemal", AppRoles::accountant));

    EXPECT_EQ(
        auditTrail().last(),
        "KULLANICI_GUNCELLENDI|YETKI|Id=2; Kullanici=kemal; Rol=MUHASEBE; Aktif=true; SifreDegisti=true|mudur");
    // The login succeeds only because the second edit lifted the lock, and the password set by
    // someone else has to be replaced by its owner.
    EXPECT_TRUE(users.login("kemal", "Parola123").value().mustChangePassword);
}

TEST_F(AccountAdministrationTest, AnOwnPasswordChangeNeedsTheCurrentOne) {
    const AppUser other = addUser(AppRoles::director);
    const AppUser self = signIn(AppRoles::teacher);
    const auto refusalOfChange = [&](const QString& current, const QString& wanted) {
        return messageOf([&] { users.changeOwnPassword(self, current, wanted); });
    };
    // The current password is right, but the account is not that of the session.
    EXPECT_THROW(users.changeOwnPassword(other, accountPassword, "Parola123"), AuthorizationException);
    EXPECT_EQ(refusalOfChange("yanlış", "Parola123"), "Mevcut şifre doğru değil.");
    EXPECT_EQ(refusalOfChange(accountPassword, accountPassword), "Yeni şifre mevcut şifreyle aynı olamaz.");
    EXPECT_EQ(refusalOfChange(accountPassword, "1234"), "Şifre en az 8 karakter olmalıdır.");
    // A wrong current password entered here does not count towards the lock for failed logins.
    EXPECT_EQ(count("app_users WHERE failed_login_count > 0"), 0);

    users.changeOwnPassword(self, accountPassword, "Parola123");

    // Three changes were refused but only the wrong current password is recorded; a reused or too
    // short new one leaves no trace.
    EXPECT_THAT(auditTrail(),
                testing::ElementsAre(Holds("SIFRE_DEGISTIRME_BASARISIZ"), Holds("SIFRE_DEGISTIRILDI")));
    EXPECT_TRUE(users.login("ogretmen", "Parola123"));
}

TEST_F(AccountAdministrationTest, OfTwoFirstSetupsAtOnceTheOneThatLosesLeavesTheDirectorPasswordAlone) {
    // Either may win a round; the one that loses must leave the winner's choice alone.
    for (int round = 0; round < 6; ++round) {
        // An open SQLite connection must not be carried into another process, so it is closed
        // before the two are started.
        DatabaseService::instance().close();
        // One of the two may fail, depending on who comes first, so their results are ignored and
        // the database is examined instead.
        std::ignore = runInProcesses(2, [](int index) {
            // Only process 0 sets a password, so the stored switch shows whose choice took effect.
            completeFirstSetup({.displayName = "Ayşe Yıldırım",
                                .username = QString("mudur%1").arg(index),
                                .schoolEmail = "okul@cinar.example",
                                .password = index == 0 ? OptionalText("Parola123") : std::nullopt});
        });
        // Stops the test unless there is exactly one account, since the lines below read the
        // winner from that single row.
        ASSERT_EQ(count("app_users"), 1);
        const QString winner = database().text("SELECT username FROM app_users").value();
        EXPECT_EQ(UserRepository::isLocalDirectorPasswordEnabled(), winner == "mudur0")
            << "round " << round << ", won by " << winner;
        // Both the account and the switch have to go, or the next round would not be a first
        // setup.
        database().executeScript(
            "DELETE FROM app_users; DELETE FROM system_settings WHERE setting_key = 'local_director_password_enabled'");
    }
}

} // namespace
} // namespace merovia::test
