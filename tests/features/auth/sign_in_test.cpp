/*
 * Signs users in through UserRepository and checks what each attempt leaves behind: the returned
 * user, the failure message, the counters in app_users and the audit trail. Time comes from a fake
 * clock that moves only when a test advances it, so lock ends can be checked to the second.
 * Several tests compare the trail entry by entry, so an added or reordered login changes what they
 * must expect.
 */
#include "core/settings/system_settings.h"
#include "features/auth/data/user_repository.h"
#include "support/test.h"

#include <thread>

namespace merovia::test {
namespace {

class SignInTest : public SchoolTest {
protected:
    // Members are built in this order, so the fake time is in place before the repository is.
    FakeClock clock;
    UserRepository users;
};

TEST_F(SignInTest, FiveWrongPasswordsLockForTenMinutes) {
    addUser(AppRoles::director);
    for (int left = 4; left > 0; --left) {
        EXPECT_FALSE(users.login("mudur", "yanlış"));
        EXPECT_EQ(users.getLoginFailureMessage("mudur"),
                  QString("Kullanıcı adı veya şifre hatalı. Geçici kilide %1 deneme kaldı.").arg(left));
    }
    EXPECT_FALSE(users.login("mudur", "yanlış"));
    EXPECT_EQ(users.getLoginFailureMessage("mudur"),
              "Hesap geçici olarak kilitlendi. 09.03.2026 14:15 sonrasında tekrar deneyin.");

    // The fifth failure at 14:05 locks until 14:15:00. At 14:14:59 even the right password is
    // refused; at 14:15:00 the lock is already over, since its end no longer counts as locked.
    clock.advance(599s);
    EXPECT_FALSE(users.login("mudur", accountPassword));
    clock.advance(1s);
    EXPECT_EQ(users.getLoginFailureMessage("mudur"), "Kullanıcı adı veya şifre hatalı.");
    // An expired lock does not reset the count: this is failure 6, and it locks again at once,
    // until 14:25. Only the successful login sets the count to 0 and the lock to NULL.
    EXPECT_FALSE(users.login("mudur", "yanlış"));
    clock.advance(600s);
    const auto user = users.login("  MUDUR ", accountPassword);

    ASSERT_TRUE(user);
    EXPECT_EQ(user->lastLoginAt, Clock::now());
    EXPECT_EQ(count("app_users WHERE failed_login_count = 0 AND locked_until IS NULL"), 1);
    // Skips failures 1 to 3. Asking for a message writes no entry, and the last entry keeps the
    // typed capitals without the blanks.
    EXPECT_THAT(
        auditTrail().mid(3),
        testing::ElementsAre(
            "GIRIS_BASARISIZ|YETKI|Kullanici=mudur; Neden=SIFRE; HataSayisi=4; KilitBitis=-|SYSTEM",
            "HESAP_GECICI_KILITLENDI|YETKI|Kullanici=mudur; Neden=SIFRE; HataSayisi=5; KilitBitis=2026-03-09T14:15:00.000|SYSTEM",
            "GIRIS_ENGELLENDI|YETKI|Kullanici=mudur; KilitBitis=2026-03-09T14:15:00.000|SYSTEM",
            "HESAP_GECICI_KILITLENDI|YETKI|Kullanici=mudur; Neden=SIFRE; HataSayisi=6; KilitBitis=2026-03-09T14:25:00.000|SYSTEM",
            "GIRIS_BASARILI|YETKI|Kullanici=MUDUR; Rol=MUDUR|SYSTEM"));
}

TEST_F(SignInTest, GuessesSideBySideMeetTheSameLimit) {
    addUser(AppRoles::director);
    {
        // The block ends by joining every thread, so the counts below are read after all 16
        // guesses are done.
        std::vector<std::jthread> guessers;
        for (int guess = 0; guess < 16; ++guess)
            guessers.emplace_back([this] { users.login("mudur", "yanlış"); });
    }
    // 5 guesses are counted and the other 11 meet the lock. A lost update between threads would
    // let more than 5 reach the password check.
    EXPECT_EQ(auditTrail().filter("Neden=SIFRE").size(), 5);
    EXPECT_EQ(auditTrail().filter("GIRIS_ENGELLENDI").size(), 11);
    EXPECT_EQ(count("app_users WHERE failed_login_count = 5"), 1);
}

TEST_F(SignInTest, UnknownAndPassiveAccountsAreRefusedWithoutCounting) {
    addUser(AppRoles::director);
    database().execute("UPDATE app_users SET is_active = 0");

    EXPECT_FALSE(users.login("kimse", accountPassword));
    EXPECT_FALSE(users.login("mudur", accountPassword));

    EXPECT_EQ(users.getLoginFailureMessage("kimse"), std::nullopt);
    EXPECT_EQ(users.getLoginFailureMessage("mudur"), "Bu kullanıcı hesabı pasiftir.");
    EXPECT_EQ(count("app_users WHERE failed_login_count = 0"), 1);
    EXPECT_THAT(auditTrail(), testing::ElementsAre(Holds("Neden=KULLANICI_YOK"), Holds("Neden=PASIF")));
}

TEST_F(SignInTest, WithoutADirectorPasswordTheFirstActiveDirectorIsLetIn) {
    addUser(AppRoles::director, "eski");
    // Runs before the others are added, so only "eski" (id 1) becomes passive. The founder has id
    // 2, which leaves id 3 as the first active director.
    database().execute("UPDATE app_users SET is_active = 0");
    addUser(AppRoles::founder);
    const AppUser director = addUser(AppRoles::director);
    addUser(AppRoles::director, "ikinci");
    EXPECT_FALSE(users.loginLocalDirectorIfAllowed());

    SystemSettings::write("local_director_password_enabled", "FALSE", Clock::now());
    EXPECT_EQ(users.loginLocalDirectorIfAllowed().value().id, director.id);
    EXPECT_EQ(auditTrail().last(),
              "YEREL_MUDUR_SIFRESIZ_GIRIS|YETKI|KullaniciId=3; YerelTerminal=true|SYSTEM");
}

TEST_F(SignInTest, SuggestsThePreferredThenTheLastUsedThenADirector) {
    EXPECT_EQ(users.getSuggestedLoginUsername("mudur"), std::nullopt);
    addUser(AppRoles::accountant, "ali");
    addUser(AppRoles::teacher, "veli");
    addUser(AppRoles::director, "zeynep");
    EXPECT_EQ(users.getSuggestedLoginUsername(""), "zeynep");

    users.login("ali", accountPassword);
    // Gives the two logins different times, so "veli" is clearly the later one.
    clock.advance(1s);
    users.login("veli", accountPassword);
    EXPECT_EQ(users.getSuggestedLoginUsername("kimse"), "veli");
    EXPECT_EQ(users.getSuggestedLoginUsername(" ALI "), "ali");
}

} // namespace
} // namespace merovia::test
