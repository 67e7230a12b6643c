#pragma once

#include <QString>

namespace merovia {

/// A click-to-chat link with the message ready to send. Throws FormatError for what is no Turkish number.
QString whatsAppLink(const QString& phone, const QString& message);

/// The same for WhatsApp Web, which opens the chat in the browser at once.
QString whatsAppWebLink(const QString& phone, const QString& message);

/// A link that opens the mail program with the letter ready to send.
QString mailtoLink(const QString& address, const QString& subject, const QString& body);

} // namespace merovia
