#pragma once

#include "base/timestamp.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace merovia {

/// What the terminal test found, as its report tells it. It holds no value that was typed or read: only how
/// each input was taken.
struct TerminalDiagnosticFindings {
    bool usesPinTerminalRules = true;
    bool verifiesPupil = true;
    QString status;
    std::optional<qint64> lastKeyGapMs;
    QString selfTest;
    QStringList events; ///< newest first
};

/// The text that is copied or saved, a line each, without a line feed after the last.
QString terminalDiagnosticReport(const TerminalDiagnosticFindings& findings, const Timestamp& now);

/// Writes the report below the logs folder under a name of that moment, and answers its path.
QString saveTerminalDiagnosticReport(const QString& report, const Timestamp& now);

/// The outcome of classifying a few fixed inputs whose kind is known.
struct ClassificationSelfTest {
    struct Line {
        QString text; ///< "Test 1: GEÇTİ (beklenen=pin, gerçek=pin)"
        bool passed = false;
    };

    std::vector<Line> lines; ///< test 1 first
    QString summary;         ///< "4/4 test geçti."
};

ClassificationSelfTest runClassificationSelfTest();

} // namespace merovia
