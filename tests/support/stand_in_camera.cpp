/*
 * Plays an IP camera on top of ScriptedServer. The constructor prepares the JPEG and then starts
 * the server, whose thread passes each request to answer(). That picks the channel's behaviour,
 * lets answerAtOnce() check the credentials and build the bytes, and finally sets the pace of
 * sending. The test's thread changes behaviours and reads counters meanwhile, so both sides take
 * mutex_.
 */
#include "support/stand_in_camera.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace merovia::test {
namespace {

// 12 * 1024 * 1024 is 12582912 bytes; the two oversized behaviours go one byte beyond it.
constexpr qint64 cameraLimit = 12 * 1024 * 1024;

QByteArray md5(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

// The buffer is filled in 32-bit words, so `bytes` must be a multiple of 4. The text is twice as
// long: 16 bytes give 32 hex digits.
QByteArray randomHex(int bytes) {
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(random.data()), bytes / 4);
    return random.toHex();
}

/// A desk as a camera above it might see it.
QByteArray jpegOf(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient light(0, 0, size.width(), size.height());
    light.setColorAt(0, QColor(74, 110, 160));
    light.setColorAt(1, QColor(222, 226, 214));
    painter.fillRect(image.rect(), light);
    painter.setBrush(QColor(150, 98, 60));
    painter.drawRect(0, size.height() * 2 / 3, size.width(), size.height() / 3);
    painter.setBrush(QColor(240, 200, 170));
    painter.drawEllipse(QPoint(size.width() / 2, size.height() / 2), size.height() / 6, size.height() / 5);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

/// Makes a JPEG exactly `length` bytes long with comment segments after its start marker.
QByteArray paddedTo(QByteArray jpeg, qint64 length) {
    // When the picture already has the length or exceeds it, the loop does not run and the picture
    // stays as it is; it is never shortened.
    qint64 missing = length - jpeg.size();
    QByteArray comments;
    while (missing > 0) {
        // A segment costs four bytes of its own and holds at most 65533 bytes; fewer than four cannot be one.
        qint64 content = std::min<qint64>(missing - 4, 65533);
        // Leaves room for one more segment when the rest would be too short for one. With 65540
        // bytes missing, a full segment takes 65537 and leaves 3; cutting its content to 65529
        // leaves 7, which the next round fills with 4 bytes of overhead and 3 of content.
        if (missing - 4 - content > 0 && missing - 4 - content < 4)
            content -= 4;
        // The JPEG length field counts its own two bytes but not the marker, so the largest
        // content, 65533, gives 65535 and just fits 16 bits. The high byte goes first.
        const quint16 segmentLength = static_cast<quint16>(content + 2);
        comments += "\xFF\xFE";
        comments += static_cast<char>(segmentLength >> 8);
        comments += static_cast<char>(segmentLength & 0xFF);
        comments += QByteArray(content, ' ');
        missing -= content + 4;
    }
    // Offset 2 is right behind the two-byte start marker, where decoders accept comment segments
    // and skip them.
    return jpeg.insert(2, comments);
}

/// The value of a header, found without regard to letter case.
QByteArray headerOf(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Splitting at the line feed leaves a carriage return at the end of each line, which
        // trimming the value removes.
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

/// The parameters of a Digest answer: name=value or name="value", separated by commas.
std::map<QByteArray, QByteArray> digestParameters(const QByteArray& text) {
    static const QRegularExpression parameter(R"re((\w+)\s*=\s*(?:"([^"]*)"|([^,\s]*)))re");
    std::map<QByteArray, QByteArray> parameters;
    for (const QRegularExpressionMatch& match : parameter.globalMatch(QString::fromUtf8(text))) {
        // A quoted value, which may contain commas, lands in the second group. An unquoted one
        // such as nc=00000001 lands in the third and leaves the second null.
        const QString value = match.captured(2).isNull() ? match.captured(3) : match.captured(2);
        parameters[match.captured(1).toLower().toUtf8()] = value.toUtf8();
    }
    return parameters;
}

// "/ISAPI/Streaming/channels/101/picture" gives "101". The pattern must match the whole target, so
// any other path, or the same one with a query, gives an empty string.
QString channelOf(const QByteArray& target) {
    static const QRegularExpression picture("\\A/ISAPI/Streaming/channels/([^/]+)/picture\\z");
    return picture.match(QString::fromUtf8(target)).captured(1);
}

} // namespace

StandInCamera::StandInCamera() : StandInCamera(Options()) {}

StandInCamera::StandInCamera(Options options) : options_(std::move(options)), opaque_(randomHex(16)) {
    picture_ = jpegOf(options_.pictureSize);
    if (options_.pictureBytes > 0)
        picture_ = paddedTo(picture_, options_.pictureBytes);
    // Comes last because requests may arrive as soon as the server exists. By then picture_ is
    // final, and it is read afterwards without needing the lock.
    server_ = std::make_unique<ScriptedServer>(
        [this](const ScriptedServer::Request& request) { return answer(request); });
}

void StandInCamera::setBehaviour(Behaviour behaviour) {
    const std::lock_guard lock(mutex_);
    // Choices made for single channels are dropped, so the order of calls matters: set the
    // behaviour for all channels first, then the exceptions.
    behaviours_.clear();
    defaultBehaviour_ = behaviour;
}

void StandInCamera::setBehaviour(const QString& channel, Behaviour behaviour) {
    const std::lock_guard lock(mutex_);
    behaviours_[channel] = behaviour;
}

CameraSettings StandInCamera::settings() const {
    return {.host = "127.0.0.1",
            .port = port(),
            .username = options_.username,
            .password = options_.password,
            .channel = "1"};
}

quint16 StandInCamera::port() const {
    return static_cast<quint16>(server_->address().section(':', 1).toUInt());
}

QStringList StandInCamera::attempts() const {
    const std::lock_guard lock(mutex_);
    return attempts_;
}

int StandInCamera::acceptedAnswers() const {
    const std::lock_guard lock(mutex_);
    return accepted_;
}

int StandInCamera::refusedAnswers() const {
    const std::lock_guard lock(mutex_);
    return refused_;
}

std::optional<ScriptedServer::Reply> StandInCamera::answer(const ScriptedServer::Request& request) {
    const QByteArray target = request.head.left(request.head.indexOf('\r')).split(' ').value(1);
    // Held until the reply is complete. answerAtOnce and the methods below it use the shared state
    // without locking, since std::mutex cannot be locked twice by one thread.
    const std::lock_guard lock(mutex_);
    const auto configured = behaviours_.find(channelOf(target));
    const Behaviour behaviour = configured == behaviours_.end() ? defaultBehaviour_ : configured->second;
    std::optional<ScriptedServer::Reply> reply = answerAtOnce(request, behaviour);
    // Applies to every reply, so the 401 challenge is as late and slow as the picture.
    if (reply && behaviour == Behaviour::Overloaded) {
        reply->startAfter = options_.overload.start;
        reply->byteGap = options_.overload.byteGap;
    }
    // Only the picture comes slowly, after its head.
    if (reply && behaviour == Behaviour::SlowPicture && reply->bytes.startsWith("HTTP/1.1 200")) {
        reply->byteGap = options_.overload.byteGap;
        // The 4 takes in the blank line that ends the head, so the slow part starts with the first
        // byte of the JPEG. A 401 or 404 does not start with 200 and goes out at full speed.
        reply->atOnce = reply->bytes.indexOf("\r\n\r\n") + 4;
    }
    return reply;
}

std::optional<QByteArray> StandInCamera::answerAtOnce(const ScriptedServer::Request& request,
                                                      Behaviour behaviour) {
    const QList<QByteArray> line = request.head.left(request.head.indexOf('\r')).split(' ');
    const QByteArray method = line.value(0);
    const QByteArray target = line.value(1);
    const QByteArray authorisation = headerOf(request.head, "authorization");
    const QString channel = channelOf(target);
    // Counted before any behaviour applies, so attempts on a stalled or garbled channel show up
    // too. A request that already carries credentials is not a new attempt, even if they are
    // wrong.
    if (authorisation.isEmpty())
        attempts_ << QString::fromUtf8(target);
    // Neither a silent device nor one that speaks no HTTP gets as far as a challenge.
    if (behaviour == Behaviour::Stall)
        return std::nullopt;
    if (behaviour == Behaviour::Garbage)
        return behave(behaviour);
    if (authorisation.isEmpty())
        return challenge();
    if (!isAuthorised(method, target, authorisation)) {
        ++refused_;
        return challenge();
    }
    // Counts right credentials, not delivered pictures: an authorised request for an unknown path
    // is accepted here and still gets a 404.
    ++accepted_;
    if (method != "GET" || channel.isEmpty())
        return ScriptedServer::answer(404, "");
    return behave(behaviour);
}

bool StandInCamera::isAuthorised(const QByteArray& method, const QByteArray& target,
                                 const QByteArray& authorisation) {
    const QByteArray user = options_.username.toUtf8();
    const QByteArray password = options_.password.toUtf8();
    if (options_.scheme == Scheme::Basic)
        return authorisation == "Basic " + (user + ':' + password).toBase64();
    if (!authorisation.startsWith("Digest "))
        return false;

    // Looking up a missing parameter with [] yields an empty value, so an answer without qop or
    // cnonce fails the checks below instead of needing a separate test.
    std::map<QByteArray, QByteArray> given = digestParameters(authorisation.mid(7));
    // Issued nonces stay in the list, so a client may answer several requests with the same one;
    // only a nonce this camera never issued is refused.
    const bool isIssued = std::ranges::find(nonces_, given["nonce"]) != nonces_.end();
    const bool isMd5 = given["algorithm"].isEmpty() || given["algorithm"].toUpper() == "MD5";
    if (!isIssued || !isMd5 || given["username"] != user || given["realm"] != realm_ ||
        given["uri"] != target || given["opaque"] != opaque_ || given["qop"] != "auth" ||
        given["cnonce"].isEmpty() || given["nc"].size() != 8)
        return false;
    const QByteArray userHash = md5(user + ':' + realm_ + ':' + password);
    // Method and target are part of the hash, so a response computed for one channel's path does
    // not fit another's.
    const QByteArray requestHash = md5(method + ':' + target);
    const QByteArray expected = md5(userHash + ':' + given["nonce"] + ':' + given["nc"] + ':' +
                                    given["cnonce"] + ':' + given["qop"] + ':' + requestHash);
    return given["response"] == expected;
}

QByteArray StandInCamera::challenge() {
    if (options_.scheme == Scheme::Basic)
        return ScriptedServer::answer(401, "", "WWW-Authenticate: Basic realm=\"" + realm_ + "\"\r\n");
    const QByteArray nonce = randomHex(16);
    nonces_.push_back(nonce);
    return ScriptedServer::answer(401, "",
                                  "WWW-Authenticate: Digest qop=\"auth\", realm=\"" + realm_ +
                                      "\", nonce=\"" + nonce + "\", opaque=\"" + opaque_ +
                                      "\", algorithm=MD5, stale=\"FALSE\"\r\n");
}

QByteArray StandInCamera::behave(Behaviour behaviour) const {
    switch (behaviour) {
    case Behaviour::Picture:
    case Behaviour::Overloaded:
    case Behaviour::SlowPicture:
        return ScriptedServer::answer(200, picture_, "Content-Type: image/jpeg\r\n");
    case Behaviour::NotFound:
        return ScriptedServer::answer(404, "<ResponseStatus>Invalid Operation</ResponseStatus>");
    case Behaviour::Unavailable:
        return ScriptedServer::answer(503, "");
    case Behaviour::AnnouncesTooMuch:
        return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " +
               QByteArray::number(cameraLimit + 1) + "\r\n\r\n";
    // Without a content length the body ends when the connection closes, so a client can notice
    // the excess only by counting what it receives.
    case Behaviour::SendsTooMuch:
        return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n" +
               QByteArray(cameraLimit + 1, '\x55');
    case Behaviour::Garbage: {
        static constexpr char garbage[] = "\x16\x03\x01 KAMERA\x00\xFF\r\n\r\nbozuk";
        // The array contains a zero byte, at which a plain C string would end, so the size is
        // given; the 1 leaves out the terminator.
        return QByteArray(garbage, sizeof garbage - 1);
    }
    case Behaviour::NoPicture:
        return ScriptedServer::answer(200, "<html>Kamera bakımda</html>", "Content-Type: image/jpeg\r\n");
    case Behaviour::Empty:
        return ScriptedServer::answer(200, "", "Content-Type: image/jpeg\r\n");
    case Behaviour::Stall:
        // answerAtOnce has already returned no reply for a stalled channel, so it does not come
        // here with this value.
        break;
    }
    return {};
}

} // namespace merovia::test
