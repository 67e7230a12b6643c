/*
 * Shows messages under a header card that folds and unfolds their list, with a count of the unread
 * ones. New data comes in through setMessages, while a press on an unread message only reports its
 * id to the owner. The card changes once the owner passes in messages that carry the new state.
 */
#include "features/remote/presentation/remote_message_section.h"

#include "features/messages/presentation/message_priority_style.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

/// A whole card that is pressed to fold or unfold what lies below it.
class FoldHeader : public Pressable {
public:
    FoldHeader(const QString& name, QLayout* content, Callback onPress) : Pressable(std::move(onPress)) {
        // This text is not drawn by paintEvent, which paints the box alone; the visible words come
        // from the content layout.
        setText(name);
        setLayout(content);
        content->setContentsMargins(theme::cardPadding, theme::gap, theme::cardPadding, theme::gap);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Together with the fixed vertical policy, this keeps the header exactly as tall as its
    // content.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool isMarked = state().focused || state().hovered;
        paintBox(painter, rect(), theme::cardRadius, theme::surface,
                 isMarked ? theme::secondary : theme::divider);
    }
};

} // namespace

RemoteMessageSection::RemoteMessageSection(std::function<void(Id)> onMarkRead)
    : onMarkRead_(std::move(onMarkRead)),
      unread_(new Chip({})),
      arrow_(new IconView("expand_more", theme::muted)),
      list_(new CardList("drafts", "Henüz mesaj bulunmuyor.")) {
    const QString title = "Yönetim mesajları";
    QLayout* heading = row(
        {new IconView("mail", theme::primary), text(title, TextStyle::Title), unread_, stretch(), arrow_});
    setLayout(column({new FoldHeader(title, heading, [this] { toggle(); }), list_}, theme::smallGap + 2));
    list_->fitToRows(240);
    // Starts folded, in step with the "expand_more" arrow set above.
    list_->hide();
}

void RemoteMessageSection::setMessages(const std::vector<RemoteMessage>& messages, int unreadCount) {
    unread_->setContent({QString::number(unreadCount), theme::danger});
    unread_->setVisible(unreadCount > 0);
    // The exchange stores the new messages and returns the old ones for the comparison, so the
    // cards are rebuilt only when something differs. If the count alone goes from 2 to 1, just the
    // chip changes.
    if (std::exchange(shown_, messages) != messages)
        list_->setRecords(messages, [this](const RemoteMessage& message) { return rowOf(message); });
}

void RemoteMessageSection::toggle() {
    // isHidden tells whether the list itself was hidden; isVisible would also be false while a
    // parent is not shown.
    const bool opens = list_->isHidden();
    list_->setVisible(opens);
    arrow_->setIcon(opens ? "expand_less" : "expand_more", theme::muted);
}

CardRow RemoteMessageSection::rowOf(const RemoteMessage& message) const {
    const ChipContent priority = priorityChip(message.priority);
    CardRow row = {
        .icon = priority.icon, .color = priority.color, .title = message.subject, .body = message.body};
    // A message carries either the chip for read or the button to mark it, which keeps only the id
    // and not the message.
    if (message.isRead)
        row.chips = {{"Okundu", theme::success, "done_all"}};
    else
        row.actions = {{"Okudum", "check", [this, id = message.id] { onMarkRead_(id); }, ButtonKind::Tonal}};
    return row;
}

} // namespace merovia
