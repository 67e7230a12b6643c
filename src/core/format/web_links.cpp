/*
 * Builds chat and mail links with the free text percent-encoded. The chat links take their digits
 * from the phone normalizer, whose FormatError passes on to the caller.
 */
#include "core/format/web_links.h"

#include "core/format/turkish_phone.h"

#include <QUrl>

namespace merovia {
namespace {

QString queryValue(const QString& text) {
    // The blank is spared from encoding so that it can become "+". A plus sign in the text is
    // "%2B" by then, so the two stay distinct.
    return QUrl::toPercentEncoding(text, " ").replace(' ', '+');
}

} // namespace

QString whatsAppLink(const QString& phone, const QString& message) {
    return "https://wa.me/" + TurkishPhoneNormalizer::whatsappDigits(phone) + "?text=" + queryValue(message);
}

QString whatsAppWebLink(const QString& phone, const QString& message) {
    return "https://web.whatsapp.com/send?phone=" + TurkishPhoneNormalizer::whatsappDigits(phone) +
           "&text=" + queryValue(message);
}

QString mailtoLink(const QString& address, const QString& subject, const QString& body) {
    // RFC 6068 reads "+" as a plus sign, so a blank is "%20" here.
    return "mailto:" + QUrl::toPercentEncoding(address, "@") +
           "?subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
}

} // namespace merovia
