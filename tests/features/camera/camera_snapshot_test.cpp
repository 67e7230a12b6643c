#include "base/files.h"
#include "base/images.h"
#include "core/runtime/periods.h"
#include "core/settings/system_settings.h"
#include "data/application_paths.h"
#include "features/camera/services/camera_snapshot_service.h"
#include "support/stand_in_camera.h"
#include "support/test.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>

namespace merovia::test {
namespace {

using Behaviour = StandInCamera::Behaviour;

QString channelPath(const QString& channel) {
    return "/ISAPI/Streaming/channels/" + channel + "/picture";
}

class CameraSnapshot : public SchoolTest {
protected:
    CameraSnapshot() { periods().cameraRetryPause = 20ms; }

    // Answers the message of the failure that a settings-screen test raises. That path tries the
    // channels in full every time, unlike a call picture, which may be cut short after a silence.
    static QString failureOf(const CameraSettings& settings) {
        return messageOf<CameraSnapshotException>(
            [&] { CameraSnapshotService::captureTestSnapshot(settings); });
    }

    // Fixes the time part of the file names, here 20260105_081502, until a test advances it.
    FakeClock clock{"2026-01-05T08:15:02"};
};

TEST_F(CameraSnapshot, ADigestCameraGivesAPictureScaledToTheStoredLimit) {
    struct Case {
        QSize sent;
        QSize stored;
    };
    // The longer side is brought down to 1280 and the other follows: 1080 × 1280 / 1920 = 720. The
    // upright picture shows that height is limited too, and 800×600 that small pictures are not
    // enlarged.
    for (const Case& size :
         {Case{{1920, 1080}, {1280, 720}}, Case{{1080, 1920}, {720, 1280}}, Case{{800, 600}, {800, 600}}}) {
        const StandInCamera camera({.pictureSize = size.sent});
        const CameraSnapshotResult result = CameraSnapshotService::captureTestSnapshot(camera.settings());

        EXPECT_EQ(result.path,
                  ApplicationPaths::photosFolder("camera_tests") + "/kamera_test_20260105_081502.jpg");
        const QByteArray stored = readFile(result.path);
        EXPECT_EQ(QSize(result.width, result.height), size.stored);
        EXPECT_EQ(decodeImage(stored).size(), size.stored);
        EXPECT_EQ(result.sizeBytes, stored.size());
        EXPECT_NE(stored, camera.picture()) << "re-encoded at the stored quality";
        // Digest needs a challenge before the answer, yet the exchange is listed as one attempt,
        // so a first success shows exactly one entry.
        EXPECT_EQ(camera.attempts(), QStringList{channelPath("1")});
        EXPECT_EQ(camera.acceptedAnswers(), 1);
        EXPECT_EQ(camera.refusedAnswers(), 0);
    }
}

TEST_F(CameraSnapshot, ACallPictureIsNamedAfterThePupilAndMakesRoomFirst) {
    // With room for a single picture, the older one has to go before the new one is stored.
    SystemSettings::write("photo_max_count", "1", Clock::now());
    SystemSettings::write("photo_max_dimension", "640", Clock::now());
    const QString older = ApplicationPaths::photosFolder("calls") + "/cagri_20251201_090000_ogrenci_7.jpg";
    writeFileAtomically(older, "eski");
    const StandInCamera camera({.scheme = StandInCamera::Scheme::Basic});

    const CameraSnapshotResult byNumber =
        CameraSnapshotService::captureCallSnapshot(camera.settings(), "12/A b", 9);
    EXPECT_EQ(QFileInfo(byNumber.path).fileName(), "cagri_20260105_081502_ogrenci_12_A_b.jpg");
    EXPECT_EQ(byNumber.width, 640);
    EXPECT_FALSE(QFile::exists(older));

    // Shows in the next name, where 081502 becomes 081503.
    clock.advance(1s);
    const CameraSnapshotResult byId = CameraSnapshotService::captureCallSnapshot(camera.settings(), "   ", 9);
    EXPECT_EQ(QFileInfo(byId.path).fileName(), "cagri_20260105_081503_ogrenci_9.jpg");
    EXPECT_TRUE(QFile::exists(byId.path));
}

TEST_F(CameraSnapshot, WrongCredentialsStopAtOnceWithoutOtherChannels) {
    for (const auto scheme : {StandInCamera::Scheme::Digest, StandInCamera::Scheme::Basic}) {
        const StandInCamera camera({.scheme = scheme});
        CameraSettings settings = camera.settings();
        settings.password = "yanlis";
        EXPECT_EQ(failureOf(settings), "Kamera kullanıcı adı veya parolası hatalı.");
        // A wrong password would be just as wrong on another channel, so the service stops after
        // one refused answer instead of repeating it.
        EXPECT_EQ(camera.attempts(), QStringList{channelPath("1")});
        EXPECT_EQ(camera.acceptedAnswers(), 0);
        EXPECT_EQ(camera.refusedAnswers(), 1);
    }
}

TEST_F(CameraSnapshot, TheConfiguredChannelIsTriedTwiceThenTheUsualOnes) {
    StandInCamera camera;
    camera.setBehaviour(Behaviour::NotFound);
    CameraSettings settings = camera.settings();
    // The message names the last channel tried, 101, not the configured one.
    const QString url = QString("http://127.0.0.1:%1").arg(camera.port()) + channelPath("101");
    EXPECT_EQ(failureOf(settings), "Fotoğraf kanalı bulunamadı: " + url);
    EXPECT_EQ(camera.attempts(), (QStringList{channelPath("1"), channelPath("1"), channelPath("101")}));
    // The message is stored with the call and logged: a password typed into the address stays out of it.
    settings.host = "admin:gizli@127.0.0.1:8080";
    // Both the credentials and the port 8080 typed into the host are dropped. The port of the
    // settings is used, so the address equals the one above.
    EXPECT_EQ(failureOf(settings), "Fotoğraf kanalı bulunamadı: " + url);

    StandInCamera second;
    // Only channel 2 is missing here. It is asked twice, then channel 1 delivers and 101 is never
    // reached.
    second.setBehaviour("2", Behaviour::NotFound);
    settings = second.settings();
    settings.channel = " 2 ";
    settings.host = "HTTPS://127.0.0.1:8080/doc/page";
    EXPECT_EQ(QFileInfo(CameraSnapshotService::captureTestSnapshot(settings).path).fileName(),
              "kamera_test_20260105_081502.jpg");
    EXPECT_EQ(second.attempts(), (QStringList{channelPath("2"), channelPath("2"), channelPath("1")}));
}

TEST_F(CameraSnapshot, EveryFaultOfTheCameraHasItsMessage) {
    struct Case {
        Behaviour behaviour;
        QString message;
        // Channel 2 is tried twice, then 1 and 101, which makes 4. For the garbage answer each of
        // these 4 tries reaches the camera 4 times, hence 16.
        int attempts = 4;
    };
    const Case cases[] = {
        {Behaviour::Stall, "Kamera 4 saniye içinde yanıt vermedi."},
        {Behaviour::AnnouncesTooMuch, "Kamera görüntüsü güvenli RAM sınırından büyük."},
        {Behaviour::SendsTooMuch, "Kamera görüntüsü güvenli RAM sınırından büyük."},
        // Qt sends a GET again by itself when the connection closes without an answer.
        {Behaviour::Garbage, "Kamera ağına ulaşılamadı: Bağlantı, yanıt tamamlanmadan kesildi.", 16},
        {Behaviour::NoPicture,
         "Kameradan gelen görüntü işlenemedi: Kameradan gelen görüntü JPEG olarak çözülemedi."},
        {Behaviour::Empty, "Kamera boş görüntü döndürdü."},
        {Behaviour::Unavailable, "Kamera HTTP 503 yanıtı verdi."},
    };
    for (const Case& fault : cases) {
        // Only a silent camera waits for the limit, which a slow machine must not reach with a whole picture.
        periods().cameraLimit = fault.behaviour == Behaviour::Stall ? 300ms : Periods().cameraLimit;
        // A new camera for each fault starts with an empty request list and carries no silence
        // over from the case before.
        StandInCamera camera;
        camera.setBehaviour(fault.behaviour);
        CameraSettings settings = camera.settings();
        settings.channel = "2";
        EXPECT_EQ(failureOf(settings), fault.message);
        EXPECT_EQ(camera.attempts().size(), fault.attempts) << fault.message;
    }
    // No failed capture may leave a file behind.
    EXPECT_TRUE(QDir(ApplicationPaths::photosFolder("camera_tests")).isEmpty());
}

TEST_F(CameraSnapshot, AnAnswerThatTricklesInEndsAtTheLimitOfItsAttempt) {
    // A byte now and then must not keep an attempt going: the head, the challenge included, and then the body
    // each have a limit for the whole of it.
    periods().cameraLimit = 400ms;
    // An overloaded camera is stopped within the head's limit of 400 ms. A slow picture may use up
    // the head's limit and then the body's, so 800 ms.
    const struct {
        Behaviour behaviour;
        std::chrono::milliseconds longestAttempt;
    } cases[] = {{Behaviour::Overloaded, 400ms}, {Behaviour::SlowPicture, 800ms}};
    for (const auto& slow : cases) {
        // The first byte comes after 300 ms, inside the limit, and the next ones every 20 ms. A
        // timeout that started anew with each byte would never end such an answer.
        StandInCamera camera({.pictureSize = {16, 16}, .overload = {.start = 300ms, .byteGap = 20ms}});
        camera.setBehaviour(slow.behaviour);
        // Measures real time and hides the fixture's fake clock of the same name, which would show
        // no time passing.
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(failureOf(camera.settings()), "Kamera 4 saniye içinde yanıt vermedi.");
        // Channel 1 twice, 350 ms apart, then channel 101.
        EXPECT_LT(clock.elapsed(), (3 * slow.longestAttempt + periods().cameraRetryPause + 1s).count());
        EXPECT_EQ(camera.attempts().size(), 3);
    }
}

TEST_F(CameraSnapshot, AfterACameraLeftACallPictureWithoutAnswerTheNextCallsTryItOnce) {
    periods().cameraLimit = 300ms;
    StandInCamera camera;
    camera.setBehaviour(Behaviour::Stall);
    const CameraSettings settings = camera.settings();
    // Counts only the requests of this one call, as the camera's list grows through the whole
    // test.
    const auto attemptsOfCall = [&] {
        const qsizetype before = camera.attempts().size();
        const QString failure = messageOf<CameraSnapshotException>(
            [&] { CameraSnapshotService::captureCallSnapshot(settings, "731", 9); });
        EXPECT_EQ(failure, "Kamera 4 saniye içinde yanıt vermedi.");
        return camera.attempts().size() - before;
    };

    // The first call tries channel 1 twice and then 101. Having met silence, the next two calls
    // make a single try each.
    EXPECT_EQ(attemptsOfCall(), 3);
    EXPECT_EQ(attemptsOfCall(), 1);
    EXPECT_EQ(attemptsOfCall(), 1);
    // Someone testing the camera on its settings screen wants to know what every channel says.
    EXPECT_EQ(failureOf(settings), "Kamera 4 saniye içinde yanıt vermedi.");
    // 3 + 1 + 1 for the calls and 3 for the settings test, which ignores the remembered silence.
    EXPECT_EQ(camera.attempts().size(), 8);

    // Once the camera answers, its calls try it fully again.
    camera.setBehaviour(Behaviour::Picture);
    EXPECT_EQ(camera.attempts().size(), 8);
    CameraSnapshotService::captureCallSnapshot(settings, "731", 9);
    // The first try succeeds and ends the call. The success also clears the memory, so the next
    // silence costs 3 tries again.
    EXPECT_EQ(camera.attempts().size(), 9);
    camera.setBehaviour(Behaviour::Stall);
    EXPECT_EQ(attemptsOfCall(), 3);

    // The silence is remembered for a while only, and for that camera only.
    periods().cameraBackOff = 0ms;
    // The end of the back-off is fixed when a silence is recorded. The previous call still used
    // the long period, so this one tries once, but records its own silence with 0 ms, and the next
    // call is free to make 3.
    EXPECT_EQ(attemptsOfCall(), 1);
    EXPECT_EQ(attemptsOfCall(), 3);
    periods().cameraBackOff = Periods().cameraBackOff;
    // Restoring the period does not bring back the silence recorded with 0 ms. This call tries
    // fully and records a lasting one, which the other camera below must not inherit.
    EXPECT_EQ(attemptsOfCall(), 3);
    StandInCamera other;
    other.setBehaviour(Behaviour::Stall);
    EXPECT_THROW(CameraSnapshotService::captureCallSnapshot(other.settings(), "731", 9),
                 CameraSnapshotException);
    EXPECT_EQ(other.attempts().size(), 3);
}

TEST_F(CameraSnapshot, TheMemoryLimitLetsExactlyTwelveMebibytesThrough) {
    const StandInCamera camera(
        {.pictureSize = {640, 480}, .pictureBytes = CameraSnapshotService::maximumPictureBytes});
    ASSERT_EQ(camera.picture().size(), CameraSnapshotService::maximumPictureBytes);
    EXPECT_EQ(CameraSnapshotService::captureTestSnapshot(camera.settings()).width, 640);
}

TEST_F(CameraSnapshot, NoCameraNoNetworkAndNoFolderEachSayWhy) {
    const StandInCamera camera;
    CameraSettings settings = camera.settings();
    settings.enabled = false;
    EXPECT_EQ(failureOf(settings), "Kamera IP, kullanıcı adı ve parola bilgileri eksik.");
    settings = camera.settings();
    settings.password = "";
    EXPECT_EQ(failureOf(settings), "Kamera IP, kullanıcı adı ve parola bilgileri eksik.");
    // Incomplete or switched-off settings are refused before any request goes out.
    EXPECT_TRUE(camera.attempts().isEmpty());

    // Listening for a moment obtains a free port from the system. The number must be read before
    // closing, and afterwards nobody answers there, so the connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    settings = camera.settings();
    settings.port = closed.serverPort();
    closed.close();
    EXPECT_EQ(failureOf(settings), "Kamera ağına ulaşılamadı: Bağlantı reddedildi.");

    // A plain file takes the name of the picture folder, so the folder cannot be created although
    // the camera works.
    writeFileAtomically(ensureFolder(ApplicationPaths::dataRoot() + "/photos") + "/camera_tests",
                        "klasör değil");
    EXPECT_THAT(failureOf(camera.settings()), Holds("Kameradan fotoğraf alınamadı: "));
}

} // namespace
} // namespace merovia::test
