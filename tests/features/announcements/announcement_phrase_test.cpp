/*
 * Tests the spoken announcement in two stages: how a pupil's class, branch and target unit become
 * a Turkish sentence, and how such a text becomes a command for PowerShell or espeak-ng. The
 * commands are compared as data and never run, so both platforms are covered on either one.
 */
#include "features/announcements/domain/announcement_phrase_builder.h"
#include "os/speech.h"
#include "support/test.h"

namespace merovia::test {
namespace {

// The phone number, health note and card number are filled in so that the test can prove they stay
// out of the sentence.
Student pupil(const OptionalText& className, const OptionalText& branchName, const QString& targetUnit) {
    return {.firstName = "Elif Naz",
            .lastName = "Yıldırım",
            .className = className,
            .branchName = branchName,
            .guardianPhone = "+905321234567",
            .specialStatusNote = "Fıstık alerjisi",
            .targetUnit = targetUnit,
            .activeCardUid = "04A1B2C3D4"};
}

TEST(AnnouncementPhrase, ClassBranchAndUnitMakeTheSentence) {
    struct Case {
        OptionalText className;
        OptionalText branchName;
        QString targetUnit;
        QString sentence;
    };
    // Blanks and one closing dot are dropped, so " 7. " reads as 7, while "5.." and non-Latin
    // digits are no number and are read as a name. A blank class or branch leaves its part out.
    // Unit codes are case-sensitive: "birim_2", like an empty unit, leads to the exit.
    const Case cases[] = {
        {"5", "a", "BIRIM_1",
         "5. sınıf A şubesi öğrencisi Elif Naz Yıldırım, birinci çağrı birimine bekleniyorsunuz."},
        {" 7. ", "b", "BIRIM_2",
         "7. sınıf B şubesi öğrencisi Elif Naz Yıldırım, ikinci çağrı birimine bekleniyorsunuz."},
        {"ANA", "i", "ANA_CAGRI",
         "Ana sınıfı I şubesi öğrencisi Elif Naz Yıldırım, çıkış birimine bekleniyorsunuz."},
        {"Ana Sınıfı", std::nullopt, "birim_2",
         "Ana sınıfı öğrencisi Elif Naz Yıldırım, çıkış birimine bekleniyorsunuz."},
        {"anasınıfı", " ", "", "Ana sınıfı öğrencisi Elif Naz Yıldırım, çıkış birimine bekleniyorsunuz."},
        {"hazırlık sınıfı", "c", "BIRIM_1",
         "Hazırlık sınıfı C şubesi öğrencisi Elif Naz Yıldırım, birinci çağrı birimine bekleniyorsunuz."},
        {"Hazırlık", "", "BIRIM_1",
         "Hazırlık sınıfı öğrencisi Elif Naz Yıldırım, birinci çağrı birimine bekleniyorsunuz."},
        {"5..", "A", "BIRIM_1",
         "5.. sınıfı A şubesi öğrencisi Elif Naz Yıldırım, birinci çağrı birimine bekleniyorsunuz."},
        {"١٢", "A", "BIRIM_1",
         "١٢ sınıfı A şubesi öğrencisi Elif Naz Yıldırım, birinci çağrı birimine bekleniyorsunuz."},
        {std::nullopt, "D", "BIRIM_2",
         "D şubesi öğrencisi Elif Naz Yıldırım, ikinci çağrı birimine bekleniyorsunuz."},
        {"  ", std::nullopt, "ANA_CAGRI", "Elif Naz Yıldırım, çıkış birimine bekleniyorsunuz."},
    };
    for (const Case& row : cases) {
        const QString sentence =
            AnnouncementPhraseBuilder::forStudent(pupil(row.className, row.branchName, row.targetUnit));
        EXPECT_EQ(sentence, row.sentence);
        // Parts of the values are enough: "532" would reveal the phone number, "alerji" the note.
        for (const char* secret : {"04A1B2C3D4", "532", "alerji"})
            EXPECT_FALSE(sentence.contains(secret));
    }
}

TEST(SpeechCommands, WindowsGetsTheScriptAndTheTextOnlyThroughItsEnvironment) {
    const QString text = "  5. sınıf A şubesi öğrencisi Çağrı Öztürk, çıkış birimine bekleniyorsunuz. ";
    // The values lie outside their ranges on purpose: volume 150 becomes 100, rate -9 becomes -5
    // and 0 repetitions become 1.
    const os::SpeechCommand command =
        os::windowsSpeechCommand({.text = text, .volume = 150, .rate = -9, .repeatCount = 0});
    EXPECT_EQ(command.program, "powershell.exe");
    ASSERT_EQ(command.arguments.size(), 6);
    EXPECT_EQ(command.arguments.mid(0, 5),
              (QStringList{"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command"}));
    const QStringList script = command.arguments[5].split('\n');
    // Splitting 18 lines that each end with a line feed gives 19 parts, the last one empty.
    ASSERT_EQ(script.size(), 19) << "18 lines, each ending with a line feed";
    EXPECT_EQ(script[0], "$ErrorActionPreference='Stop'");
    EXPECT_EQ(script[7], "if ($null -eq $turkish) { throw 'Türkçe Windows konuşma sesi bulunamadı.' }");
    // Pauses stand between repetitions, not after the last: three repetitions have two.
    EXPECT_EQ(script[14], "  if ($i -lt ($repeat-1)) { Start-Sleep -Milliseconds 650 }");
    EXPECT_EQ(script[16], "$speaker.Dispose()");
    // Written as the last step. Errors stop the script, so the mark appears just when the speech
    // has run through.
    EXPECT_EQ(script[17], "[Console]::Out.Write('" + command.completionMark + "')");
    EXPECT_EQ(script[18], "");
    // The pupil's name must not appear in the command line; the trimmed text travels as Base64 in
    // the environment, where quotes or line feeds cannot alter the script.
    EXPECT_FALSE(command.arguments.join(' ').contains("Çağrı"));

    const QString encoded = QString(text.trimmed().toUtf8().toBase64());
    EXPECT_EQ(command.environment, (QStringList{"WEQ_SPEECH_TEXT_B64=" + encoded, "WEQ_SPEECH_VOLUME=100",
                                                "WEQ_SPEECH_RATE=-5", "WEQ_SPEECH_REPEAT=1"}));
    EXPECT_TRUE(command.input.isEmpty());
}

TEST(SpeechCommands, EspeakReadsMarkupWithPausesBetweenRepetitions) {
    const os::SpeechCommand normal =
        os::espeakSpeechCommand({.text = "Ali <Veli> & Can", .volume = 85, .rate = 0, .repeatCount = 3});
    EXPECT_EQ(normal.program, "espeak-ng");
    EXPECT_EQ(normal.arguments,
              (QStringList{"-v", "tr", "-a", "85", "-s", "175", "-m", "-b", "1", "--stdin"}));
    // With -m the input is read as markup, so these characters must be escaped or the name would
    // be taken for a tag.
    const QString once = "Ali &lt;Veli&gt; &amp; Can";
    EXPECT_EQ(QString::fromUtf8(normal.input), "<speak>" + once + "<break time=\"650ms\"/>" + once +
                                                   "<break time=\"650ms\"/>" + once + "</speak>");

    const auto speed = [](int rate) {
        // Index 5 is the value after -s, in words per minute.
        return os::espeakSpeechCommand({.text = "a", .rate = rate}).arguments[5];
    };
    // The speeds match 175 * 3^(rate / 10): rate 5 gives 303 and -5 gives 101. Rate 9 is held at
    // 5, hence 303 again.
    EXPECT_EQ(speed(-5), "101");
    EXPECT_EQ(speed(5), "303");
    EXPECT_EQ(speed(9), "303");
}

} // namespace
} // namespace merovia::test
