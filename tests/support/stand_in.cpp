/*
 * Puts a generated bash script in front of PATH that records each call in a folder of its own,
 * which calls() later reads back.
 */
#include "support/stand_in.h"

#include "base/files.h"
#include "support/test.h"

#include <QDir>

namespace merovia::test {
namespace {

QStringList zeroSeparated(const QString& path) {
    QStringList parts = QString::fromUtf8(readFile(path)).split(QChar(0));
    // Every item ends with a zero byte, so the split leaves an empty last part: "a\0b\0" gives
    // "a", "b" and "".
    parts.removeLast();
    return parts;
}

} // namespace

StandIn::StandIn(const QString& program, const QString& behaviour) : earlierPath_(qgetenv("PATH")) {
    // The folder gets its .call ending only after everything is written, so calls() never reads a
    // half-recorded call. Its nanosecond name makes sorting by name chronological. The timeout
    // keeps an input that is never closed from blocking the script.
    const QString script = QString(R"sh(#!/bin/bash
call="%1/$(date +%s%N)"
mkdir "$call"
for argument in "$@"; do printf '%s\0' "$argument"; done >"$call/arguments"
env -0 >"$call/environment"
timeout 1 cat >"$call/input"
mv "$call" "$call.call"
%2
)sh")
                               .arg(folder_.path(), behaviour);
    writeFileAtomically(folder_.filePath(program), script.toUtf8());
    QFile::setPermissions(folder_.filePath(program), QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", folder_.path().toUtf8() + ':' + earlierPath_);
}

StandIn::~StandIn() {
    qputenv("PATH", earlierPath_);
}

std::vector<StandIn::Call> StandIn::calls() const {
    std::vector<Call> recorded;
    for (const QFileInfo& call : QDir(folder_.path()).entryInfoList({"*.call"}, QDir::Dirs, QDir::Name)) {
        recorded.push_back({.arguments = zeroSeparated(call.filePath() + "/arguments"),
                            .input = QString::fromUtf8(readFile(call.filePath() + "/input")),
                            .environment = zeroSeparated(call.filePath() + "/environment")});
    }
    return recorded;
}

std::vector<StandIn::Call> StandIn::waitForCalls(size_t count) const {
    if (!waitUntil([&] { return calls().size() >= count; }))
        throw StateError("The stand-in was not called.");
    return calls();
}

} // namespace merovia::test
