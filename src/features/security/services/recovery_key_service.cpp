#include "features/security/services/recovery_key_service.h"

#include "base/crypto.h"

#include <QStringList>

#include <algorithm>

namespace merovia {
namespace {

/// Without I, O, 0 and 1, which are mistaken for each other on paper. Its size divides 256, so a random byte
/// picks every symbol equally often.
constexpr std::string_view alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int groupCount = 5;
constexpr int groupLength = 4;

QString drawSymbols() {
    QString symbols;
    for (const char byte : crypto::randomBytes(groupCount * groupLength))
        symbols += alphabet[static_cast<unsigned char>(byte) % alphabet.size()];
    return symbols;
}

bool hasLetterAndDigit(const QString& symbols) {
    const auto digits = std::ranges::count_if(symbols, [](QChar symbol) { return symbol.isDigit(); });
    return digits > 0 && digits < symbols.size();
}

} // namespace

RecoveryKeyResult RecoveryKeyService::generate() {
    QString symbols = drawSymbols();
    while (!hasLetterAndDigit(symbols))
        symbols = drawSymbols();

    QString key = "WEQ";
    for (int group = 0; group < groupCount; ++group)
        key += '-' + symbols.mid(group * groupLength, groupLength);
    return {.key = key, .record = PasswordService::createRecord(key)};
}

} // namespace merovia
