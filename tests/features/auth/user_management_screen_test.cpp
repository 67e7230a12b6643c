/*
 * Works the user management section as a signed-in user would, through its buttons, rows and
 * fields, and compares what the screen shows with the database and the audit trail. Accounts are
 * prepared in the database first and the section is opened afterwards, so the list is loaded with
 * them in it. A line break at the end of typed text submits the form, which is why some tests
 * never click "Kaydet".
 */
#include "features/auth/data/user_repository.h"
#include "support/center_test.h"

namespace merovia::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

class UserManagementScreenTest : public CenterTest {
protected:
    // Adds the account with its defaults, then overwrites the display name and the columns given
    // in `state` on that same row. This reaches states such as a lock that ended a minute ago
    // without going through sign-in.
    void addColleague(const QString& role, const QString& username, const QString& name,
                      SqlColumns state = {}) {
        state.push_back({"display_name", name});
        database().update("app_users", state, "id = ?", {addUser(role, username).id});
    }

    void open() { openSection("Kullanıcı ve Yetkiler"); }

    // Shared by a test that expects this choice to be refused and one that makes it, so the
    // refusal cannot come from a misspelt label.
    static constexpr const char* founderLabel = "Kurucu / Kurucu Temsilcisi";
    FakeClock clock;
};

TEST_F(UserManagementScreenTest, ListsTheAccountsAndUnlocksALockedOne) {
    addColleague(AppRoles::teacher, "burak", "Burak Şen", {{"is_active", false}});
    addColleague(AppRoles::accountant, "ismail", "ismail Çetin", {{"locked_until", Clock::now() + 60s}});
    // This lock ended a minute ago: the column is still filled, but the row must not be shown as
    // locked.
    addColleague(AppRoles::callUnit, "danisma", "Zehra Öztürk", {{"locked_until", Clock::now() - 60s}});
    open();
    screenshot("users");
    // One's own account comes first and the passive one last, although Burak leads the alphabet. A
    // plain byte-wise sort would put "Zehra" before the lower-case "ismail".
    EXPECT_THAT(rows(), ElementsAre(AllOf(Holds("Siz"), Holds("mudur • Okul Müdürü")),
                                    Holds("ismail • Muhasebe • GEÇİCİ KİLİTLİ"),
                                    AllOf(Holds("Zehra"), Not(Holds("KİLİTLİ")), Not(Holds("Siz"))),
                                    AllOf(Holds("Burak"), Holds("Pasif"))));

    clickRow("ismail", "Hesap kilidini aç");
    EXPECT_THAT(shownText(), Not(Holds("KİLİTLİ")));
    // Id 2 is ismail, the second colleague added above; adding another account before him changes
    // this number.
    EXPECT_EQ(auditTrail().last(), "HESAP_KILIDI_ACILDI|YETKI|HedefKullaniciId=2; Yapan=mudur|mudur");
}

TEST_F(UserManagementScreenTest, ANewAccountIsCheckedFieldByField) {
    open();
    click("Kullanıcı Ekle");
    EXPECT_FALSE(hasButton("Kullanıcı aktif"));
    type("E-posta", "kemal@okul");
    type("Telefon", "(532) 000 112");
    // Long enough but without a letter, so the rule on letters and digits is the one that refuses
    // it.
    type("Şifre", "12345678\n");
    screenshot("user-form-refused");
    EXPECT_THAT(shownText(), AllOf(Holds("Bu alan zorunludur."), Holds("En az 3 karakter girin."),
                                   Holds("Geçerli bir e-posta adresi girin."),
                                   Holds("Geçerli bir telefon numarası girin."),
                                   Holds("En az bir harf ve bir rakam girin.")));
    click("Vazgeç");

    const auto add = [this](const QString& username) {
        click("Kullanıcı Ekle");
        type("Ad soyad", "Kemal Er");
        type("Kullanıcı adı", username);
        type("Şifre", " Parola123\n");
    };
    // Differs from the existing "mudur" only in case, and must still count as taken.
    add("MUDUR");
    EXPECT_EQ(notice(), "Kullanıcı kaydedilemedi:\nBu kullanıcı adı başka bir hesapta kullanılıyor.");
    add(" kemal ");
    EXPECT_THAT(rows(), ElementsAre(Holds("mudur"), Holds("kemal • Yönetici")));
    // The username was stored without its blanks, but the password keeps its leading one. No role
    // was chosen, so the list shows the form's default.
    EXPECT_TRUE(UserRepository().login("kemal", " Parola123"));
}

TEST_F(UserManagementScreenTest, AnAddressWithABlankOfAnyKindInsideIsRefused) {
    open();
    click("Kullanıcı Ekle");
    // Addresses copied from a web page or a letter carry no-break and other wide blanks.
    for (const char16_t blank : {u' ', u'\u00A0', u'\u2003', u'\u3000'}) {
        type("E-posta", QString("kemal@okul") + QChar(blank) + "mail.example");
        click("Kaydet");
        EXPECT_THAT(field("E-posta")->error(), Holds("Geçerli bir e-posta adresi girin.")) << int(blank);
    }
    // The same address without the blank passes, which shows that the blank alone caused the
    // refusals. The other required fields are still empty, so the form stays open and its error
    // can be read.
    type("E-posta", "kemal@okul.mail.example");
    click("Kaydet");
    EXPECT_EQ(field("E-posta")->error(), "");
}

TEST_F(UserManagementScreenTest, EditingKeepsThePasswordAndNeverOnesOwnRole) {
    addColleague(AppRoles::teacher, "burak", "Burak Şen", {{"email", "burak@cinar.example"}});
    signIn(AppRoles::founder);
    open();

    clickRow("Siz");
    screenshot("user-form-self");
    EXPECT_EQ(field("Yetki rolü")->value(), AppRoles::founder);
    EXPECT_FALSE(field("Yetki rolü")->isEnabled());
    EXPECT_FALSE(button("Kullanıcı aktif")->isEnabled());
    click("Vazgeç");
    click("Kullanıcı Ekle");
    // A founder already exists here, so the role cannot be given to a second account.
    EXPECT_THROW(choose("Yetki rolü", founderLabel), StateError);
    click("Vazgeç");

    clickRow("Burak");
    choose("Yetki rolü", "Muhasebe");
    click("Kullanıcı aktif");
    click("Kaydet");
    // No password was typed, so the old one stays. The e-mail was not touched either and must
    // survive the save.
    EXPECT_THAT(auditTrail().last(), Holds("Kullanici=burak; Rol=MUHASEBE; Aktif=false; SifreDegisti=false"));
    EXPECT_EQ(count("app_users WHERE email = 'burak@cinar.example'"), 1);
}

TEST_F(UserManagementScreenTest, ADirectorWhoAddsTheFounderHandsTheScreenOver) {
    open();
    click("Kullanıcı Ekle");
    type("Ad soyad", "Nermin Çınar");
    type("Kullanıcı adı", "nermin");
    choose("Yetki rolü", founderLabel);
    type("Şifre", "Parola123\n");
    // The save succeeds, but loading the list afterwards is refused, because a founder now exists
    // and the signed-in user is only a director.
    EXPECT_THAT(shownText(), Holds("Kullanıcılar yüklenemedi:\nKurucu hesabı tanımlandıktan sonra"));
}

} // namespace
} // namespace merovia::test
