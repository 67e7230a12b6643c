/*
 * Steers Chromium through a Node child process: each command is one line of JSON, answered by one
 * line that holds a result or an error. The exchange is strictly in turn, so a command is answered
 * before the next is written. An error comes back as a StateError.
 */
#include "browser/browser.h"

#include "base/files.h"
#include "support/locations.h"
#include "support/server_test.h"

#include <QStandardPaths>

namespace merovia::test {

Browser::Browser()
    : driver_({"node", sourceFolder() + "/tests/browser/browser_driver.js",
               QStandardPaths::findExecutable("chromium")}) {}

Browser::~Browser() {
    // A driver that has exited gets no question, since the StateError of an unanswered command
    // would leave a destructor and end the process.
    if (driver_.isRunning()) {
        EXPECT_THAT(take("problems"), testing::IsEmpty());
    }
    driver_.closeWriteChannel();
    driver_.waitForExit();
}

void Browser::open(const QString& path) {
    command(Json::array({"open", RunningServer::baseUrl + path}));
}

QString Browser::text(const QString& selector) {
    // The selector goes between single quotes and so may not contain one; one that matches nothing
    // makes the script fail rather than give an empty text.
    const QString script =
        "(node => node.checkVisibility() ? node.innerText : '')(document.querySelector('%1'))";
    return textOf(evaluate(script.arg(selector))).simplified();
}

void Browser::screenshot(const QString& name) {
    EXPECT_EQ(evaluate("document.documentElement.scrollWidth - document.documentElement.clientWidth"), 0)
        << name;
    if (const QString folder = qEnvironmentVariable("MEROVIA_SCREENSHOTS"); !folder.isEmpty())
        command(Json::array({"screenshot", ensureFolder(folder) + '/' + name + ".png"}));
}

Json Browser::command(const Json& nameAndValues) {
    driver_.write(toJsonBytes(nameAndValues) + '\n');
    while (!driver_.canReadLine()) {
        if (!driver_.waitForReadyRead(120'000))
            throw StateError("The browser's driver does not answer. scripts/test installs what it needs.");
    }
    const Json answer = tryParseJson(driver_.readLine()).value();
    if (answer.contains("error"))
        throw StateError(textOf(answer["error"]));
    return member(answer, "result");
}

QStringList Browser::take(const char* kind) {
    QStringList notes;
    for (const Json& note : command(Json::array({"take", kind})))
        notes << textOf(note);
    return notes;
}

} // namespace merovia::test
