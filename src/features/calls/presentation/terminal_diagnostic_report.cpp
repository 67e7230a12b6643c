/*
 * Builds the text of a terminal test report, writes such a text to a file in the logs folder, and
 * checks the input classifier against four fixed inputs. The functions keep no results between
 * calls: the caller passes in the findings and the moment, so that one moment can both head the
 * text and name the file.
 */
#include "features/calls/presentation/terminal_diagnostic_report.h"

#include "base/files.h"
#include "core/input/terminal_input_classifier.h"
#include "data/application_paths.h"

namespace merovia {

namespace {

QString kindName(TerminalInputKind kind) {
    return kind == TerminalInputKind::pin ? "pin" : "card";
}

} // namespace

QString terminalDiagnosticReport(const TerminalDiagnosticFindings& findings, const Timestamp& now) {
    // Without a measured gap the line reads "- ms".
    const QString gap = findings.lastKeyGapMs ? QString::number(*findings.lastKeyGapMs) : "-";
    QStringList lines = {
        "Merovia Terminal Tanılama",
        "Tarih: " + now.toIso(),
        QString("Mod: ") + (findings.usesPinTerminalRules ? "SIFRE_TERMINALI" : "CAGRI_EKRANI"),
        QString("Öğrenci eşleşmesi: ") + (findings.verifiesPupil ? "KONTROL_EDILIYOR" : "KAPALI"),
        "Son sonuç: " + findings.status,
        "Son tuş aralığı: " + gap + " ms",
        "Otomatik test: " + findings.selfTest,
        "",
        "Son olaylar:",
    };
    lines += findings.events;
    return lines.join('\n');
}

QString saveTerminalDiagnosticReport(const QString& report, const Timestamp& now) {
    // The name is exact to the second, so two reports of the same second get the same path.
    const QString path =
        ApplicationPaths::logsFolder() + "/terminal_test_" + now.format("yyyyMMdd_HHmmss") + ".txt";
    writeFileAtomically(path, report.toUtf8());
    return path;
}

ClassificationSelfTest runClassificationSelfTest() {
    struct Case {
        QString input;
        bool usesPinTerminalRules;
        TerminalInputKind expected;
    };
    // "1234" stands here twice because its kind depends on the rules: a PIN under those of the PIN
    // terminal, a card otherwise.
    static const Case cases[] = {
        {"1234", true, TerminalInputKind::pin},
        {"9876543210", true, TerminalInputKind::card},
        {"A12B3456", true, TerminalInputKind::card},
        {"1234", false, TerminalInputKind::card},
    };

    ClassificationSelfTest outcome;
    int passed = 0;
    int number = 0;
    for (const Case& test : cases) {
        const TerminalInputKind actual =
            TerminalInputClassifier::classify(test.input, test.usesPinTerminalRules).kind;
        const bool passes = actual == test.expected;
        passed += passes ? 1 : 0;
        const QString text = QString("Test %1: %2 (beklenen=%3, gerçek=%4)")
                                 .arg(++number)
                                 .arg(passes ? "GEÇTİ" : "KALDI", kindName(test.expected), kindName(actual));
        outcome.lines.push_back({text, passes});
    }
    // The loop has counted `number` up once for each case, so it is now the total: four passes
    // give "4/4".
    outcome.summary = QString("%1/%2 test geçti.").arg(passed).arg(number);
    return outcome;
}

} // namespace merovia
