/*
 * Keeps the hand-over colours in one table, from which the vocabulary, the labels, the
 * descriptions and the paint colours are drawn. The lookups go through `entryOf`, so an unknown
 * key gets the text and the grey of `none` instead of failing.
 */
#include "features/students/domain/student_special_colors.h"

#include <array>

namespace merovia {
namespace {

struct SpecialColor {
    const char* key;
    const char* label;
    const char* description;
    QRgb color;
    // White unless an entry says otherwise; the light yellow asks for black.
    Qt::GlobalColor foreground = Qt::white;
};

// `none` must stay first, since `entryOf` falls back to the front entry. The order is also that of
// the choices in `all`.
constexpr auto specialColors = std::to_array<SpecialColor>({
    {StudentSpecialColors::none, "Renk yok", "Özel durum işareti bulunmuyor.", 0x9E9E9E},
    {"RED", "Kırmızı", "Kritik güvenlik: öğrenci yalnız kayıtlı yetkiliye teslim edilir.", 0xD32F2F},
    {"ORANGE", "Turuncu", "Sağlık veya acil durum: teslim sırasında özel dikkat gerekir.", 0xF57C00},
    {"YELLOW", "Sarı", "Geçici uyarı: öğrenci hakkında takip edilmesi gereken not vardır.", 0xFFA000,
     Qt::black},
    {"BLUE", "Mavi", "İletişim notu: veli veya teslim süreci için bilgilendirme vardır.", 0x1976D2},
    {"GREEN", "Yeşil", "Onaylı özel uygulama: yönetimce belirlenen işlem uygulanır.", 0x388E3C},
});

const SpecialColor& entryOf(const QString& key) {
    for (const SpecialColor& entry : specialColors) {
        if (key == QLatin1String(entry.key))
            return entry;
    }
    return specialColors.front();
}

} // namespace

bool StudentSpecialColors::lacksNote(const QString& key, const OptionalText& note) {
    // With a blank note "RED" gives true, "NONE" and the unknown "PURPLE" false.
    return key != none && hasKey(all(), key) && isBlank(note);
}

const Vocabulary& StudentSpecialColors::all() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const Vocabulary vocabulary = [] {
        Vocabulary terms;
        for (const SpecialColor& entry : specialColors)
            terms.push_back({entry.key, entry.label});
        return terms;
    }();
    return vocabulary;
}

QString StudentSpecialColors::label(const QString& key) {
    return entryOf(key).label;
}

QString StudentSpecialColors::description(const QString& key) {
    return entryOf(key).description;
}

QColor StudentStatusStyle::color(const QString& key) {
    return QColor::fromRgb(entryOf(key).color);
}

QColor StudentStatusStyle::foreground(const QString& key) {
    return entryOf(key).foreground;
}

} // namespace merovia
