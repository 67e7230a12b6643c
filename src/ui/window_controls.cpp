/*
 * Offers two icon buttons, sends each press to the runner as a method name over one process-wide
 * channel, and shows a notice when the reply is bad; exit asks for confirmation first, hiding does
 * not.
 */
#include "ui/window_controls.h"

#include "ui/dialog.h"
#include "ui/notice.h"

namespace merovia::ui {
namespace {

WindowControlsChannel runnerChannel;

} // namespace

WindowsWindowControls::WindowsWindowControls() {
    setLayout(row(
        {
            iconButton("Tepsiye Al", "move_to_inbox", [this] { call(WindowControlsChannel::hideToTray); }),
            iconButton("Tamamen Kapat", "power_settings_new", [this] { confirmExit(); }),
        },
        2));
}

void WindowsWindowControls::setChannel(WindowControlsChannel channel) {
    runnerChannel = std::move(channel);
}

void WindowsWindowControls::confirmExit() {
    const Question question = {
        .title = "Program tamamen kapatılsın mı?",
        .text = "Bu modül kapanır ve bildirim alanında çalışmaya devam etmez.",
        .confirmLabel = "Tamamen Kapat",
        .isDestructive = true,
    };
    confirm(this, question, [this] { call(WindowControlsChannel::exitCompletely); });
}

void WindowsWindowControls::call(const QString& method) {
    // An invoke that was never set counts as NotImplemented, so a press before setChannel ends in
    // a notice instead of a call through an empty function.
    const ChannelReply reply = runnerChannel.invoke ? runnerChannel.invoke(method)
                                                    : ChannelReply{ChannelReply::Kind::NotImplemented};
    // A reply of another kind shows nothing.
    if (reply.kind == ChannelReply::Kind::NotImplemented)
        showNotice(this, "Windows pencere denetimi kullanılamadı.");
    else if (reply.kind == ChannelReply::Kind::Failure)
        showFailure(this, reply.message.isEmpty() ? "Pencere işlemi yapılamadı." : reply.message);
}

} // namespace merovia::ui
