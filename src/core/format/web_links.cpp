#include "core/format/web_links.h"

#include "core/format/turkish_phone.h"

#include <QUrl>

namespace merovia {

QString whatsAppLink(const QString& phone, const QString& message) {
    return "https://wa.me/" + TurkishPhoneNormalizer::whatsappDigits(phone) +
           "?text=" + QUrl::toPercentEncoding(message, " ").replace(' ', '+');
}

QString mailtoLink(const QString& address, const QString& subject, const QString& body) {
    // RFC 6068 reads "+" as a plus sign, so a blank is "%20" here.
    return "mailto:" + QUrl::toPercentEncoding(address, "@") +
           "?subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
}

} // namespace merovia
