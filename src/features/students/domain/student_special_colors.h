#pragma once

#include "base/vocabulary.h"

#include <QColor>

namespace merovia {

/// The colours with which the school marks pupils who need care at hand-over. An unknown key reads as `none`.
class StudentSpecialColors {
public:
    static constexpr const char* none = "NONE";

    static const Vocabulary& all();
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
