#include "features/server/routes/route.h"

#include <QUrlQuery>

namespace merovia {

Id ApiRequest::id() const {
    const std::optional<qint64> number = wholeNumberOf(pathNumber);
    if (!number)
        throw ArgumentError("Adresteki kayıt numarası çok büyük.");
    return *number;
}

QString ApiRequest::query(const QString& name) const {
    // In a query a plus stands for a blank, which QUrlQuery leaves to its caller.
    return QUrlQuery(QString(http.query).replace('+', ' ')).queryItemValue(name, QUrl::FullyDecoded);
}

Json ApiRequest::json() const {
    std::optional<Json> body = tryParseJson(http.body, requestJsonLimits);
    if (!body)
        throw FormatError(invalidRequestMessage);
    // The parser keeps one of the two values, and which one a client meant cannot be known.
    if (const OptionalText key = repeatedKeyOf(http.body, requestJsonLimits))
        throw FormatError(QString("%1 alanı birden fazla kez gönderildi.").arg(*key));
    return std::move(*body);
}

Json ApiRequest::jsonObject() const {
    Json body = json();
    if (!body.is_object())
        throw FormatError(invalidRequestMessage);
    return body;
}

OptionalText Route::match(const ServerRequest& request) const {
    if (method != request.method && method != u'*')
        return std::nullopt;

    const qsizetype placeholder = path.indexOf(u'{');
    if (placeholder < 0) {
        // A target that Beast read as empty gives a null path, which starts with no text at all.
        const QLatin1String prefix = path.endsWith(u'*') ? path.chopped(1) : path;
        const bool fits =
            path.endsWith(u'*') ? prefix.isEmpty() || request.path.startsWith(prefix) : request.path == path;
        return fits ? OptionalText("") : std::nullopt;
    }

    const QLatin1String before = path.first(placeholder);
    const QLatin1String after = path.sliced(path.indexOf(u'}') + 1);
    const qsizetype length = request.path.size() - before.size() - after.size();
    if (length < 1 || !request.path.startsWith(before) || !request.path.endsWith(after))
        return std::nullopt;
    const QString number = request.path.sliced(before.size(), length);
    if (digitsOf(number) != number || (number.startsWith('0') && path.contains(u"{number}")))
        return std::nullopt;
    return number;
}

} // namespace merovia
