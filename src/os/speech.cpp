#include "os/speech.h"

#include <algorithm>
#include <cmath>

// Both forms are built on every system, so that each can be tested anywhere against a stand-in program.

namespace merovia::os {
namespace {

constexpr const char* powerShellScript[] = {
    "$ErrorActionPreference='Stop'",
    "Add-Type -AssemblyName System.Speech",
    "$text=[Text.Encoding]::UTF8.GetString([Convert]::FromBase64String($env:WEQ_SPEECH_TEXT_B64))",
    "$speaker=New-Object System.Speech.Synthesis.SpeechSynthesizer",
    "$voices=$speaker.GetInstalledVoices()",
    "$turkish=$voices | Where-Object { $_.VoiceInfo.Name -match 'Tolga' } | Select-Object -First 1",
    "if ($null -eq $turkish) { $turkish=$voices | Where-Object { $_.VoiceInfo.Culture.Name -eq 'tr-TR' } | Select-Object -First 1 }",
    "if ($null -eq $turkish) { throw 'Türkçe Windows konuşma sesi bulunamadı.' }",
    "if ($null -ne $turkish) { $speaker.SelectVoice($turkish.VoiceInfo.Name) }",
    "$speaker.Volume=[int]$env:WEQ_SPEECH_VOLUME",
    "$speaker.Rate=[int]$env:WEQ_SPEECH_RATE",
    "$repeat=[int]$env:WEQ_SPEECH_REPEAT",
    "for ($i=0; $i -lt $repeat; $i++) {",
    "  $speaker.Speak($text)",
    "  if ($i -lt ($repeat-1)) { Start-Sleep -Milliseconds 650 }",
    "}",
    "$speaker.Dispose()",
};

/// The script's last words, written once it has spoken.
constexpr const char* windowsCompletionMark = "KONUSMA_BITTI";

/// espeak-ng's words per minute at the normal rate.
constexpr double espeakNormalSpeed = 175;

Speech bounded(const Speech& speech) {
    Speech result = speech;
    result.text = speech.text.trimmed();
    result.volume = std::clamp(speech.volume, 0, 100);
    result.rate = std::clamp(speech.rate, -5, 5);
    result.repeatCount = std::clamp(speech.repeatCount, 1, 3);
    return result;
}

QString escapedForMarkup(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

SpeechCommand windowsSpeechCommand(const Speech& speech) {
    const Speech bound = bounded(speech);
    QString script;
    for (const char* line : powerShellScript)
        script += QString::fromUtf8(line) + '\n';
    script += QString("[Console]::Out.Write('%1')\n").arg(windowsCompletionMark);
    return {
        .program = "powershell.exe",
        .arguments = {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command", script},
        .environment = {"WEQ_SPEECH_TEXT_B64=" + QString::fromLatin1(bound.text.toUtf8().toBase64()),
                        "WEQ_SPEECH_VOLUME=" + QString::number(bound.volume),
                        "WEQ_SPEECH_RATE=" + QString::number(bound.rate),
                        "WEQ_SPEECH_REPEAT=" + QString::number(bound.repeatCount)},
        .input = {},
        .engineName = "Windows ses motoru",
        .completionMark = windowsCompletionMark,
    };
}

SpeechCommand espeakSpeechCommand(const Speech& speech) {
    const Speech bound = bounded(speech);
    // The synthesiser of Windows speeds up threefold over ten steps of its rate; espeak-ng counts words per
    // minute, so the same step becomes the same factor.
    const long wordsPerMinute = std::lround(espeakNormalSpeed * std::pow(3.0, bound.rate / 10.0));
    const QString pause = QString("<break time=\"%1ms\"/>").arg(bound.repeatPause.count());
    QStringList repetitions;
    for (int index = 0; index < bound.repeatCount; ++index)
        repetitions << escapedForMarkup(bound.text);
    const QString markup = "<speak>" + repetitions.join(pause) + "</speak>";
    return {
        .program = "espeak-ng",
        .arguments = {"-v", "tr", "-a", QString::number(bound.volume), "-s", QString::number(wordsPerMinute),
                      "-m", "-b", "1", "--stdin"},
        .environment = {},
        .input = markup.toUtf8(),
        .engineName = "espeak-ng ses motoru",
    };
}

} // namespace merovia::os
