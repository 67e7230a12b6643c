#pragma once

#include "base/timestamp.h"

#include <QStringList>
#include <QUrl>

/// How the still pictures of a camera are addressed and named.
namespace merovia::camera_address {

/// The bare host of what was typed: "HTTPS://10.0.0.5:8080/doc" gives "10.0.0.5".
QString normalizedHost(const QString& typed);

/// The configured channel, then "1", then "101", each once.
QStringList channelsToTry(const QString& configured);

/// "http://HOST:PORT/ISAPI/Streaming/channels/CHANNEL/picture". Pictures are always fetched over plain HTTP.
QUrl pictureUrl(const QString& host, int port, const QString& channel);

/// Letters, digits, "_" and "-" of ASCII; every other character becomes "_". `fallback` when nothing is left.
QString safeFilePart(const QString& text, const QString& fallback);

/// "20260105_081502".
QString timestampForFileName(const Timestamp& localTime);

} // namespace merovia::camera_address
