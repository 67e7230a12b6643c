#include "core/net/http_client.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include <atomic>

namespace merovia {
namespace {

constexpr std::chrono::milliseconds interruptionCheck(50);

std::atomic<int> interruptions = 0;

/// A body that cannot be rewound. When a connection closes without an answer, Qt would otherwise send the
/// request again by itself, and a payment that did arrive would be stored twice.
class SingleUseBody : public QIODevice {
public:
    explicit SingleUseBody(QByteArray content) : content_(std::move(content)) { open(ReadOnly | Unbuffered); }

    qint64 size() const override { return content_.size(); }
    bool reset() override { return pos() == 0; }

protected:
    qint64 readData(char* target, qint64 room) override {
        const QByteArray piece = content_.mid(pos(), room);
        std::ranges::copy(piece, target);
        return piece.size();
    }

    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray content_;
};

QString describe(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return "Bağlantı reddedildi.";
    case QNetworkReply::HostNotFoundError:
        return "Adres bulunamadı.";
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
        return "Bağlantı, yanıt tamamlanmadan kesildi.";
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        return "Karşı taraftan geçerli bir HTTP yanıtı alınamadı.";
    default:
        return "Ağ bağlantısı kurulamadı.";
    }
}

/// Qt also calls a status of 400 or more an error, although the answer has arrived whole.
bool isTransportError(QNetworkReply::NetworkError error) {
    return (error != QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError) ||
           error == QNetworkReply::ProtocolFailure;
}

QNetworkRequest toQt(const HttpRequest& request) {
    QNetworkRequest converted(request.url);
    converted.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    converted.setRawHeader("Accept-Encoding", "identity");
    for (const HttpRequest::Header& header : request.headers)
        converted.setRawHeader(header.name, header.value);
    return converted;
}

/// One request and its answer, on an event loop of the calling thread.
class Exchange {
public:
    explicit Exchange(const HttpRequest& request) : request_(request), body_(request.body) {
        manager_.setProxy(QNetworkProxy::NoProxy);
        QObject::connect(&manager_, &QNetworkAccessManager::authenticationRequired, &loop_,
                         [this](QNetworkReply*, QAuthenticator* challenge) { answerChallenge(challenge); });
        deadline_.setTimerType(Qt::PreciseTimer);
        deadline_.callOnTimeout(&loop_, [this] { fail(TimeoutError("Sunucu zamanında yanıt vermedi.")); });
        watch_.callOnTimeout(&loop_, [this] { stopIfInterrupted(); });
    }

    HttpAnswer run() {
        stopIfInterrupted();
        if (!failure_)
            waitForAnswer();
        if (failure_)
            std::rethrow_exception(failure_);

        if (reply_->error() == QNetworkReply::SslHandshakeFailedError)
            throw Error("Güvenli bağlantı kurulamadı.");
        answer_.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (answer_.status == 0 || isTransportError(reply_->error()))
            throw NetworkError(describe(reply_->error()));
        return answer_;
    }

private:
    void waitForAnswer() {
        QIODevice* body = request_.body.isEmpty() ? nullptr : &body_;
        reply_.reset(manager_.sendCustomRequest(toQt(request_), request_.method, body));
        reply_->setReadBufferSize(1024 * 1024);
        QObject::connect(reply_.get(), &QNetworkReply::metaDataChanged, &loop_, [this] { readHead(); });
        QObject::connect(reply_.get(), &QNetworkReply::readyRead, &loop_, [this] { readBody(); });
        QObject::connect(reply_.get(), &QNetworkReply::finished, &loop_, &QEventLoop::quit);
        deadline_.start(request_.timeLimit);
        watch_.start(interruptionCheck);
        loop_.exec();
        readBody();
    }

    void answerChallenge(QAuthenticator* challenge) {
        if (!request_.credentials || std::exchange(hasOfferedCredentials_, true))
            return;
        challenge->setUser(request_.credentials->username);
        challenge->setPassword(request_.credentials->password);
    }

    void readHead() {
        if (reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong() > request_.maximumAnswerBytes)
            fail(AnswerTooLargeError());
        if (request_.bodyTimeLimit && !std::exchange(hasHead_, true))
            deadline_.start(*request_.bodyTimeLimit);
    }

    void readBody() {
        answer_.body += reply_->readAll();
        if (answer_.body.size() > request_.maximumAnswerBytes)
            fail(AnswerTooLargeError());
    }

    void stopIfInterrupted() {
        if (interruptions > 0)
            fail(NetworkError("Program kapandığı için istek durduruldu."));
    }

    void fail(const auto& error) {
        if (!failure_)
            failure_ = std::make_exception_ptr(error);
        loop_.quit();
    }

    const HttpRequest& request_;
    SingleUseBody body_;
    QNetworkAccessManager manager_;
    std::unique_ptr<QNetworkReply> reply_;
    HttpAnswer answer_;
    std::exception_ptr failure_;
    bool hasOfferedCredentials_ = false;
    bool hasHead_ = false;
    QTimer deadline_;
    QTimer watch_;
    QEventLoop loop_; // goes first, and with it every connection to this object
};

} // namespace

HttpAnswer HttpClient::send(const HttpRequest& request) {
    return Exchange(request).run();
}

HttpClient::Interruption::Interruption() {
    ++interruptions;
}

HttpClient::Interruption::~Interruption() {
    --interruptions;
}

} // namespace merovia
