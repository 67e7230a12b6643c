#pragma once

#include "base/text.h"
#include "base/vocabulary.h"

#include <QColor>

namespace merovia {

/// The colours with which the school marks pupils who need care at hand-over. An unknown key reads as `none`.
class StudentSpecialColors {
public:
    static constexpr const char* none = "NONE";

    static const Vocabulary& all();

    /// Whether a pupil marked with that colour lacks what the pupil form asks for: a note on its meaning.
    /// An unknown key is stored as `none`, and so needs none.
    static bool lacksNote(const QString& key, const OptionalText& note);
    static constexpr const char* missingNote = "Seçilen rengin anlamını açıklayın.";
    static QString label(const QString& key);
    static QString description(const QString& key);
};

/// How a special status is painted.
class StudentStatusStyle {
public:
    static QColor color(const QString& key);

    /// The colour of a text that stands on `color`.
    static QColor foreground(const QString& key);
};

} // namespace merovia
