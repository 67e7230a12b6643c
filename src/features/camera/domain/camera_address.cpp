#include "features/camera/domain/camera_address.h"

namespace merovia::camera_address {

QString normalizedHost(const QString& typed) {
    QString host = typed.trimmed();
    for (const char* scheme : {"http://", "https://"}) {
        if (host.startsWith(scheme, Qt::CaseInsensitive))
            host = host.mid(static_cast<qsizetype>(std::strlen(scheme)));
    }
    host = host.section('/', 0, 0);
    const qsizetype lastColon = host.lastIndexOf(':');
    if (lastColon > 0 && !host.contains(']'))
        host = host.left(lastColon);
    return host;
}

QStringList channelsToTry(const QString& configured) {
    QStringList channels;
    for (const QString& channel : {configured.trimmed(), QString("1"), QString("101")}) {
        if (!channel.isEmpty() && !channels.contains(channel))
            channels << channel;
    }
    return channels;
}

QUrl pictureUrl(const QString& host, int port, const QString& channel) {
    // A channel is a number, but what the store holds must not reach the query or another path.
    const QString encodedChannel = QString::fromLatin1(QUrl::toPercentEncoding(channel));
    return QUrl(
        QString("http://%1:%2/ISAPI/Streaming/channels/%3/picture").arg(host).arg(port).arg(encodedChannel),
        QUrl::StrictMode);
}

QString safeFilePart(const QString& text, const QString& fallback) {
    QString safe = text.trimmed();
    for (QChar& character : safe) {
        const bool isKept = (character >= 'a' && character <= 'z') ||
                            (character >= 'A' && character <= 'Z') ||
                            (character >= '0' && character <= '9') || character == '_' || character == '-';
        if (!isKept)
            character = '_';
    }
    return safe.isEmpty() ? fallback : safe;
}

QString timestampForFileName(const Timestamp& localTime) {
    return localTime.format("yyyyMMdd_HHmmss");
}

} // namespace merovia::camera_address
