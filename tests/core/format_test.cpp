#include "core/format/csv_cell_sanitizer.h"
#include "core/format/turkish_phone.h"
#include "core/platform/app_launch_mode.h"
#include "core/platform/uri_launcher.h"
#include "core/security/card_value_privacy.h"
#include "support/stand_in.h"
#include "support/test.h"

namespace merovia::test {
namespace {

using testing::ElementsAre;

TEST(Phones, HaveOneStoredForm) {
    for (const char* typed : {"5320000000", "0(532) 000 00 00", "+90 532 000 00 00", "0090 532 000 00 00"})
        EXPECT_EQ(TurkishPhoneNormalizer::normalize(typed), "+905320000000");
    // Nothing at all, the prefix 90 with nine digits after it, and eleven digits that begin with 1
    // are all refused for their form.
    for (const char* typed : {"", "90 532 000 00 0", "15320000000"})
        EXPECT_THAT(messageOf<FormatError>([=] { TurkishPhoneNormalizer::normalize(typed); }),
                    Holds("biçiminde girin."));
    // Ten digits, as many as in the accepted 5320000000, so the form passes; the leading 6 is
    // refused with a different message.
    EXPECT_EQ(messageOf([] { TurkishPhoneNormalizer::normalize("632 000 00 00"); }),
              "Geçerli bir Türkiye telefon numarası girin.");
    EXPECT_EQ(TurkishPhoneNormalizer::formatForDisplayOrOriginal("+902120000000"), "0212 000 00 00");
    // Digits that make up no phone number come back trimmed, whereas text without digits gives an
    // empty string.
    EXPECT_EQ(TurkishPhoneNormalizer::formatForDisplayOrOriginal(" 12345 "), "12345");
    EXPECT_EQ(TurkishPhoneNormalizer::formatForDisplayOrOriginal("abc"), "");
}

TEST(Phones, AreShapedWhileTyped) {
    // "90" may still be the start of a local number and becomes "090"; a third digit makes it a
    // country code, so "905" shrinks to "05". Digits after the eleventh are dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"x", ""},
        {"0", "0"},
        {"5", "05"},
        {"905", "05"},
        {"90", "090"},
        {"05321", "0532 1"},
        {"+90 532 000 00 00 99", "0532 000 00 00"},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(TurkishPhoneInputFormatter::format(typed), shown);
}

TEST(CsvCells, NeverStartAFormulaOrBreakALine) {
    EXPECT_EQ(CsvCellSanitizer::semicolon("düz metin"), "düz metin");
    // Leading blanks must not hide the minus sign. The apostrophe goes in front of them and they
    // are kept.
    EXPECT_EQ(CsvCellSanitizer::semicolon("  -5"), "'  -5");
    // The apostrophe is added before the quoting that the separator calls for, so it ends up
    // inside the quotes.
    EXPECT_EQ(CsvCellSanitizer::semicolon("@a;b"), "\"'@a;b\"");
    EXPECT_EQ(CsvCellSanitizer::commaQuoted("=\"x\""), "\"'=\"\"x\"\"\"");
}

TEST(CardValues, AreNamedWithoutBeingShown) {
    EXPECT_EQ(CardValuePrivacy::auditFingerprint(" abc "), "B5D4045C3F46");
    EXPECT_EQ(CardValuePrivacy::auditFingerprint(" "), "YOK");
    // Case does not matter, but PIN has to stand as a word of its own: "PINX" counts as a card.
    EXPECT_EQ(CardValuePrivacy::accessMethodLabel("pin 1234"), "PIN ile çağrı");
    EXPECT_EQ(CardValuePrivacy::accessMethodLabel("PINX"), "Kart ile çağrı");
}

TEST(LaunchModes, FollowTheirPriorities) {
    struct Case {
        QStringList arguments;
        const char* key;
        const char* title;
        bool isDesk;
    };
    // Key, title and isDesk follow separate priorities: --remote-admin with --unit takes its key
    // from the first and its title from the second. The same key can come with either value of
    // isDesk.
    const Case cases[] = {
        {{"--bilinmeyen"}, "yonetim", "Merovia - Yönetim", false},
        {{" --TERMINAL "}, "sifre_terminali", "Merovia - Şifre Terminali", true},
        {{"--cagri-ekrani"}, "cagri_ekrani", "Merovia - Çağrı Ekranı", true},
        {{"--remote-admin", "--unit"}, "uzak_yonetim", "Merovia - Çağrı Ekranı", false},
        {{"--teacher", "--terminal"}, "sifre_terminali", "Merovia - Şifre Terminali", false},
    };
    for (const Case& expected : cases) {
        const AppLaunchMode mode = AppLaunchMode::fromArguments(expected.arguments);
        EXPECT_EQ(mode.key(), expected.key);
        EXPECT_EQ(mode.title(), expected.title);
        EXPECT_EQ(mode.isDesk(), expected.isDesk) << expected.key;
    }
}

TEST(Links, ReachEachSystemsHandlerUnchangedAndOnlyIfSafe) {
    const StandIn windows("rundll32.exe");
    const StandIn desktop("xdg-open");
    // The percent escapes and the ampersand are characters that a command shell could alter, so
    // the link has to arrive as one whole argument.
    const QString link = "mailto:kart@ornek.test?subject=Kart%20Sipari%C5%9Fi&body=a";
    for (const char* refused : {"http://ornek.test", "file:///etc/passwd", "--help"})
        EXPECT_EQ(messageOf<ArgumentError>([=] { WindowsUriLauncher::open(refused); }),
                  "Desteklenmeyen bağlantı türü.");

    WindowsUriLauncher::open(link, os::System::Windows);
    WindowsUriLauncher::open(link, os::System::Linux);
    EXPECT_THAT(windows.waitForCalls().at(0).arguments, ElementsAre("url.dll,FileProtocolHandler", link));
    EXPECT_THAT(desktop.waitForCalls().at(0).arguments, ElementsAre(link));
}

} // namespace
} // namespace merovia::test
