#include "features/cards/data/card_vendor.h"

#include "base/errors.h"
#include "base/files.h"
#include "core/format/turkish_phone.h"
#include "data/application_paths.h"
#include "features/school/domain/school_order_profile.h"

namespace merovia {
namespace {

constexpr const char* numberKey = "whatsapp_number";
constexpr const char* emailKey = "email";

QString vendorPath() {
    return ApplicationPaths::configFolder() + '/' + CardVendor::fileName;
}

OptionalText validNumber(const QString& text) {
    try {
        return TurkishPhoneNormalizer::normalize(text);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

QString require(const OptionalText& contact, const QString& key) {
    if (!contact)
        throw StateError(
            QString(
                "Kart satıcısının iletişim bilgisi eksik veya geçersiz. %1 dosyasındaki “%2” alanını doldurun.")
                .arg(displayPath(vendorPath()), key));
    return *contact;
}

} // namespace

CardVendor CardVendor::load() {
    const Json stored = tryParseJson(readFileIfPresent(vendorPath()).value_or("")).value_or(Json());
    const QString email = textOf(member(stored, emailKey)).trimmed();
    return {
        .whatsAppNumber = validNumber(textOf(member(stored, numberKey))),
        .email = SchoolOrderProfile::isValidEmail(email) ? OptionalText(email) : std::nullopt,
    };
}

QString CardVendor::requireWhatsAppNumber() const {
    return require(whatsAppNumber, numberKey);
}

QString CardVendor::requireEmail() const {
    return require(email, emailKey);
}

} // namespace merovia
