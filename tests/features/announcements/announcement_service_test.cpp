#include "core/runtime/background.h"
#include "core/runtime/periods.h"
#include "core/settings/system_settings.h"
#include "features/announcements/services/windows_announcement_service.h"
#include "support/stand_in.h"
#include "support/test.h"

#include <QElapsedTimer>

#include <future>

namespace merovia::test {
namespace {

class Announcements : public SchoolTest {
protected:
    // Entries have the form NAME=value. Matching the name together with its '=' keeps a longer
    // name with the same beginning from being taken, and cutting after the first '=' leaves the
    // padding at the end of a Base64 value intact. A missing variable gives a null string, which
    // isEmpty() cannot tell from an empty value.
    static QString environmentValue(const StandIn::Call& call, const QString& name) {
        for (const QString& variable : call.environment) {
            if (variable.startsWith(name + '='))
                return variable.mid(name.size() + 1);
        }
        return {};
    }

    /// Starts the announcements as the call screen does: each on a worker, in this order.
    static std::vector<std::future<bool>> requestInTurn(const WindowsAnnouncementService& service,
                                                        const QStringList& texts) {
        // The futures have to be kept: one from std::async waits for its worker when destroyed, so
        // dropping it here would finish each announcement before the next is asked for.
        std::vector<std::future<bool>> results;
        for (const QString& text : texts) {
            // The service and the text are captured by value, so a worker does not depend on the
            // loop variable.
            results.push_back(
                std::async(std::launch::async, [service, text] { return service.announceText(text); }));
            // Threads start in no promised order, so the pause gives a request time to reach the
            // service before the next is launched.
            std::this_thread::sleep_for(30ms);
        }
        return results;
    }

    // The lower-case branch and the coded unit have to be turned into speech: "c" is expected as
    // "C şubesi" and BIRIM_2 as "ikinci çağrı birimine".
    const Student pupil = {.schoolNo = "1234",
                           .firstName = "Mert",
                           .lastName = "Çelik",
                           .className = "3",
                           .branchName = "c",
                           .targetUnit = "BIRIM_2"};
};

TEST_F(Announcements, ThePupilsSentenceIsSpokenWithTheStoredSettings) {
    const StandIn espeak("espeak-ng");
    SystemSettings::write("announcement_volume", "60", Clock::now());
    SystemSettings::write("announcement_repeat_count", "2", Clock::now());
    EXPECT_TRUE(WindowsAnnouncementService().announceStudent(pupil));

    const StandIn::Call call = espeak.calls().at(0);
    EXPECT_EQ(call.arguments.mid(0, 4), (QStringList{"-v", "tr", "-a", "60"}));
    const QString sentence = "3. sınıf C şubesi öğrencisi Mert Çelik, ikinci çağrı birimine bekleniyorsunuz.";
    // A repeat count of 2 gives the sentence twice with one pause between, and no pause after the
    // last.
    EXPECT_EQ(call.input, "<speak>" + sentence + "<break time=\"650ms\"/>" + sentence + "</speak>");
    // Other processes can often read a command line, so the name may travel on standard input
    // only.
    EXPECT_FALSE(call.arguments.join(' ').contains("Mert"));
}

TEST_F(Announcements, DisabledSettingsAndEmptyTextsSpeakNothingButATestStillSpeaks) {
    const StandIn espeak("espeak-ng");
    SystemSettings::write("announcement_enabled", "false", Clock::now());
    const WindowsAnnouncementService service;
    EXPECT_FALSE(service.announceStudent(pupil));
    EXPECT_FALSE(service.announceText(" \n ", AnnouncementSettings()));
    EXPECT_TRUE(espeak.calls().empty());
    // Being switched off or having only whitespace to say returns false but is not logged as a
    // failure.
    EXPECT_EQ(errorLog(), "");

    // The settings passed here say enabled, so the stored "false" does not silence the test
    // sentence.
    EXPECT_TRUE(service.announceTest({.enabled = true, .volume = 30}));
    ASSERT_EQ(espeak.calls().size(), 1u);
    EXPECT_EQ(espeak.calls()[0].input, "<speak>Merovia sesli anons testi başarılı.</speak>");
}

TEST_F(Announcements, OneSpeaksAtATimeInTheOrderAskedAndAFailureHoldsNobodyUp) {
    // Refuses to start while another of its calls still talks, and fails for the first pupil.
    const StandIn espeak("espeak-ng", R"sh(
lock="$(dirname "$call")/talking"
[ -e "$lock" ] && exit 9
touch "$lock"; sleep 0.3; rm "$lock"
grep -q Birinci "$call.call/input" && exit 3
exit 0)sh");
    const WindowsAnnouncementService service;
    auto results = requestInTurn(service, {"Birinci Öğrenci", "İkinci Öğrenci", "Üçüncü Öğrenci"});
    EXPECT_FALSE(results[0].get());
    EXPECT_TRUE(results[1].get());
    EXPECT_TRUE(results[2].get());

    QStringList spoken;
    // The input starts with "<speak>", which is 7 characters long. Taking the text up to the first
    // blank gives "<speak>Birinci", and mid(7) leaves "Birinci".
    for (const StandIn::Call& call : espeak.calls())
        spoken << call.input.section(' ', 0, 0).mid(7);
    EXPECT_EQ(spoken, (QStringList{"Birinci", "İkinci", "Üçüncü"}));

    const QString log = errorLog();
    EXPECT_THAT(log, Holds("SESLI_ANONS"));
    EXPECT_THAT(log, Holds("espeak-ng ses motoru çıkış kodu: 3"));
    EXPECT_THAT(log, Holds("AnonsBasarisiz=true; MetinLoglanmadi=true"));
    EXPECT_FALSE(log.contains("Birinci"));
}

TEST_F(Announcements, ASpeechPastItsLimitLetsTheNextOneStart) {
    // The limit must be lowered before the first request, whose speech would otherwise run its
    // full 2 seconds.
    periods().speechLimit = 300ms;
    const StandIn espeak("espeak-ng", "grep -q Uzun \"$call.call/input\" && sleep 2; exit 0");
    const WindowsAnnouncementService service;
    QElapsedTimer clock;
    clock.start();
    auto results = requestInTurn(service, {"Uzun Konuşma", "Kısa"});
    EXPECT_FALSE(results[0].get());
    EXPECT_TRUE(results[1].get());
    // The first program sleeps for 2000 ms, so both results arriving in under 1800 ms shows that
    // the limit, not the end of the speech, let the second one start.
    EXPECT_LT(clock.elapsed(), 1800) << "the second did not wait for the first to end";
    EXPECT_THAT(errorLog(), Holds("espeak-ng ses motoru 0.3 saniye içinde konuşmayı bitirmedi."));
    EXPECT_EQ(espeak.calls().size(), 2u);
}

TEST_F(Announcements, AMissingSpeechProgramIsLoggedAsAFailure) {
    const QByteArray path = qgetenv("PATH");
    // With no usable directory in PATH the program cannot be found. The change applies to the
    // whole process, so the old value is put back right after the call.
    qputenv("PATH", "/nonexistent");
    EXPECT_FALSE(WindowsAnnouncementService().announceText("Kimse", AnnouncementSettings()));
    qputenv("PATH", path);
    EXPECT_THAT(errorLog(), Holds("espeak-ng ses motoru başlatılamadı"));
    EXPECT_FALSE(errorLog().contains("Kimse"));
}

TEST_F(Announcements, OnWindowsThePowerShellScriptGetsItsFourVariables) {
    // Once it speaks, the script says so; a PowerShell that runs nothing and ends well is a failure too.
    const StandIn powerShell(
        "powershell.exe",
        "case \"$WEQ_SPEECH_REPEAT\" in 2) printf KONUSMA_BITTI;; 3) exit 1;; esac; exit 0");
    const WindowsAnnouncementService service(os::windowsSpeechCommand);
    EXPECT_TRUE(service.announceTest({.volume = 55, .rate = 2, .repeatCount = 2}));
    EXPECT_FALSE(service.announceTest({.repeatCount = 3}));
    EXPECT_FALSE(service.announceTest({.repeatCount = 1}));
    EXPECT_THAT(errorLog(), Holds("Windows ses motoru konuşma betiğini çalıştırmadı."));

    const std::vector<StandIn::Call> calls = powerShell.calls();
    ASSERT_EQ(calls.size(), 3u);
    // The arguments equal those made from an empty input, so the text and the settings must travel
    // in the environment alone.
    EXPECT_EQ(calls[0].arguments, os::windowsSpeechCommand({}).arguments);
    // The text is UTF-8 in Base64, so its Turkish letters pass through the environment as plain
    // ASCII.
    const QString text = QString::fromUtf8(
        QByteArray::fromBase64(environmentValue(calls[0], "WEQ_SPEECH_TEXT_B64").toLatin1()));
    EXPECT_EQ(text, "Merovia sesli anons testi başarılı.");
    EXPECT_EQ(environmentValue(calls[0], "WEQ_SPEECH_VOLUME"), "55");
    EXPECT_EQ(environmentValue(calls[0], "WEQ_SPEECH_RATE"), "2");
    EXPECT_EQ(environmentValue(calls[0], "WEQ_SPEECH_REPEAT"), "2");
    EXPECT_FALSE(environmentValue(calls[0], "PATH").isEmpty()) << "the process's own environment is kept";
    EXPECT_THAT(errorLog(), Holds("Windows ses motoru çıkış kodu: 1"));
}

} // namespace
} // namespace merovia::test
