#pragma once

#include "base/json.h"
#include "support/processes.h"

namespace merovia::test {

/// Chromium as a phone 390 pixels wide in Istanbul, whose clock reads 14:00 on a school day and stands still
/// until `wait`. Each action returns when the page has nothing left to do. A script error or a breach of the
/// content security policy fails the test.
class Browser {
public:
    Browser();
    ~Browser();

    /// Loads a path of the running server.
    void open(const QString& path);

    void type(const QString& label, const QString& text) { command(Json::array({"type", label, text})); }

    /// Taps the first visible button of that name.
    void tap(const QString& button) { command(Json::array({"tap", button})); }

    /// Taps it, and taps the same spot again as the second half of a double tap.
    void doubleTap(const QString& button) { command(Json::array({"doubleTap", button})); }

    void answerQuestionsWith(bool yes) { command(Json::array({"confirm", yes})); }
    void wait(std::chrono::milliseconds span) { command(Json::array({"wait", span.count()})); }
    void resize(int width, int height) { command(Json::array({"resize", width, height})); }

    /// Lets no answer reach the page, as when the phone has left the school's Wi-Fi and its requests go where
    /// the call computer is not; or lets them through again. The requests held so far never get one.
    void holdAnswers(bool isHeld) { command(Json::array({"holdAnswers", isHeld})); }
    Json evaluate(const QString& expression) { return command(Json::array({"evaluate", expression})); }

    /// The visible text of an element with its white space simplified; empty when it is hidden.
    QString text(const QString& selector = "body");

    // What has happened since each was last asked.
    QStringList requests() { return take("requests"); }
    QStringList dialogs() { return take("dialogs"); }
    std::vector<int> tones() { return evaluate("tones.splice(0)").get<std::vector<int>>(); }

    /// Checks that nothing sticks out sideways, and saves `name`.png when MEROVIA_SCREENSHOTS names a folder.
    void screenshot(const QString& name);

private:
    Json command(const Json& nameAndValues);
    QStringList take(const char* kind);

    Child driver_;
};

} // namespace merovia::test
