#pragma once

#include <QStringList>

#include <chrono>

namespace merovia::os {

/// A text to read aloud, and how.
struct Speech {
    QString text;
    int volume = 85;     ///< 0 to 100
    int rate = 0;        ///< -5 to 5; 0 is the normal speed
    int repeatCount = 1; ///< 1 to 3
    std::chrono::milliseconds repeatPause{650};
};

/// One start of a program that reads a text aloud. The text never stands among the arguments, where any user
/// of the computer could read it.
struct SpeechCommand {
    QString program;
    QStringList arguments;
    QStringList environment; ///< "NAME=value", added to the process's own
    QByteArray input;        ///< for standard input
    QString engineName;      ///< how a failure names the program
    /// What the program writes to its output once it has spoken; empty when its exit code tells it all. A
    /// stand-in that runs nothing and ends well, as Wine's PowerShell does, does not write it.
    QByteArray completionMark;
};

/// Windows' speech synthesiser through PowerShell, with a Turkish voice; the text travels in an environment
/// variable.
SpeechCommand windowsSpeechCommand(const Speech& speech);

/// espeak-ng with its Turkish voice; the text travels on standard input.
SpeechCommand espeakSpeechCommand(const Speech& speech);

/// This system's own way.
SpeechCommand speechCommand(const Speech& speech);

} // namespace merovia::os
