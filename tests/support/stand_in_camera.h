#pragma once

#include "features/camera/domain/camera_settings.h"
#include "support/scripted_server.h"

#include <QSize>

#include <map>

namespace merovia::test {

/// An IP camera on this machine, for any test that takes pictures. It serves a still picture at
/// "/ISAPI/Streaming/channels/N/picture" on 127.0.0.1 and lets in only a request that answers its challenge
/// with the right user name and password: by Digest (RFC 7616 and 2617: its own realm, nonce and opaque,
/// qop "auth", and the MD5 response hash over them), or by Basic when told so. Each channel can also behave
/// like a broken camera:
///
///     StandInCamera camera;
///     camera.setBehaviour("1", StandInCamera::Behaviour::NotFound);
///     CameraSnapshotService::captureTestSnapshot(camera.settings());
///     camera.attempts(); // {"/ISAPI/Streaming/channels/1/picture", ...}
class StandInCamera {
public:
    enum class Behaviour {
        Picture,     ///< 200 with a JPEG of `pictureSize`
        NotFound,    ///< 404
        Unavailable, ///< 503
        Stall,       ///< accepts the connection and never answers
        Overloaded,  ///< starts each answer late and sends it a byte at a time (`Options::overload`)
        SlowPicture, ///< answers the challenge and the picture's head at once, then its body a byte at a time
        AnnouncesTooMuch, ///< a content length of one byte above 12 MiB, and no body
        SendsTooMuch,     ///< more than 12 MiB, without a content length
        Garbage,          ///< bytes that are no HTTP at all
        NoPicture,        ///< 200 with text that no codec reads
        Empty,            ///< 200 without a body
    };

    enum class Scheme { Digest, Basic };

    struct Options {
        QString username = "admin";
        QString password = "Kamera.2026";
        Scheme scheme = Scheme::Digest;
        QSize pictureSize = {1920, 1080};
        qint64 pictureBytes = 0; ///< when above 0, the picture is padded to exactly this length

        /// How late an overloaded camera starts an answer, and the time between its bytes.
        struct Pace {
            std::chrono::milliseconds start{3500};
            std::chrono::milliseconds byteGap{1000};
        } overload;
    };

    StandInCamera();
    explicit StandInCamera(Options options);
    StandInCamera(const StandInCamera&) = delete;
    StandInCamera& operator=(const StandInCamera&) = delete;

    /// For every channel, or for one.
    void setBehaviour(Behaviour behaviour);
    void setBehaviour(const QString& channel, Behaviour behaviour);

    /// Complete settings that reach this camera on channel 1.
    CameraSettings settings() const;

    quint16 port() const;

    /// The path of every request that came without credentials, which is how each attempt begins.
    QStringList attempts() const;

    /// How many answers to a challenge were right, and how many were wrong.
    int acceptedAnswers() const;
    int refusedAnswers() const;

    /// The most connections that were open at the same time.
    int mostConnectionsAtOnce() const { return server_->mostConnectionsAtOnce(); }

    /// The JPEG that Behaviour::Picture serves.
    const QByteArray& picture() const { return picture_; }

private:
    std::optional<ScriptedServer::Reply> answer(const ScriptedServer::Request& request);
    std::optional<QByteArray> answerAtOnce(const ScriptedServer::Request& request, Behaviour behaviour);
    bool isAuthorised(const QByteArray& method, const QByteArray& target, const QByteArray& authorisation);
    QByteArray challenge();
    QByteArray behave(Behaviour behaviour) const;

    Options options_;
    QByteArray picture_;
    QByteArray realm_ = "IP Camera(E41526187)";
    QByteArray opaque_;
    mutable std::mutex mutex_;
    std::map<QString, Behaviour> behaviours_;
    Behaviour defaultBehaviour_ = Behaviour::Picture;
    std::vector<QByteArray> nonces_;
    QStringList attempts_;
    int accepted_ = 0;
    int refused_ = 0;
    std::unique_ptr<ScriptedServer> server_; // last, so that it stops before the rest goes
};

} // namespace merovia::test
