#include "core/logging/sensitive_data_sanitizer.h"

#include <QRegularExpression>

namespace merovia {
namespace {

struct Rule {
    Rule(const char* expression, const char* replacement)
        : pattern(expression, QRegularExpression::CaseInsensitiveOption), replacement(replacement) {}

    QRegularExpression pattern;
    QString replacement;
};

} // namespace

QString SensitiveDataSanitizer::sanitize(QString text) {
    // The order matters: a mobile number is also a long run of digits.
    static const Rule rules[] = {
        {R"(\b(uid|card[_ -]?uid|kart[_ -]?(?:uid|no|numarasi)|pin|password|parola|sifre|token|secret|authorization)\b\s*[:=]\s*([^\s,;]+))",
         R"(\1=[GIZLENDI])"},
        {R"((?<!\d)(?:\+?90|0)?5\d{9}(?!\d))", "[TELEFON_GIZLENDI]"},
        {R"((?<!\d)\d{8,}(?!\d))", "[UZUN_NUMARA_GIZLENDI]"},
        {R"(\b[A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,}\b)", "[EPOSTA_GIZLENDI]"},
        {R"(([A-Z]:\\Users\\)[^\\\r\n]+)", R"(\1[KULLANICI])"},
        {R"((/(?:home|Users)/)[^/\r\n]+)", R"(\1[KULLANICI])"},
    };
    for (const Rule& rule : rules)
        text.replace(rule.pattern, rule.replacement);
    return text;
}

} // namespace merovia
