#include "ui/cards.h"

namespace merovia::ui {
namespace {

struct BannerLook {
    const char* icon;
    QColor color;
};

BannerLook lookOf(Banner::Tone tone) {
    switch (tone) {
    case Banner::Tone::Success:
        return {"check_circle", theme::success};
    case Banner::Tone::Warning:
        return {"warning", theme::warning};
    case Banner::Tone::Danger:
        return {"error", theme::danger};
    case Banner::Tone::Info:
        break;
    }
    return {"info", theme::primary};
}

} // namespace

Card::Card(const Item& content, int padding) {
    setLayout(column({content}));
    layout()->setContentsMargins(padding, padding, padding, padding);
}

Card* Card::colored(const QColor& fill, const QColor& border) {
    fill_ = fill;
    border_ = border;
    update();
    return this;
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBox(painter, rect(), theme::cardRadius, fill_, border_);
}

QBoxLayout* headingRow(const SectionHeading& heading) {
    Label* subtitle = heading.subtitle.isEmpty() ? nullptr : text(heading.subtitle, TextStyle::Caption);
    IconView* badge = heading.icon.isEmpty() ? nullptr : iconBadge(heading.icon, heading.color);
    return row({badge, aligned(grow(column({text(heading.title, TextStyle::Title), subtitle}, 2)),
                               Qt::AlignVCenter)});
}

Card* section(const SectionHeading& heading, const Items& items) {
    Items content = items;
    content.insert(content.begin(), headingRow(heading));
    return card(content);
}

Banner::Banner(const QString& text, Tone tone) : Banner(new IconView({}, {}), new Label) {
    setMessage(text, tone);
}

Banner::Banner(IconView* icon, Label* label)
    : Card(row({icon, grow(label)}), theme::gap), icon_(icon), label_(label) {}

void Banner::setMessage(const QString& text, Tone tone) {
    const BannerLook look = lookOf(tone);
    colored(theme::tint(look.color, 0.07), theme::tint(look.color, 0.28));
    icon_->setIcon(look.icon, look.color);
    label_->setText(text);
    setShown(this, !text.isEmpty());
}

StatTile::StatTile(const Content& content) : StatTile(content, text(content.value)) {}

StatTile::StatTile(const Content& content, Label* value)
    : Card(row({iconBadge(content.icon, content.color),
                grow(column({text(content.title, TextStyle::Caption), value}, 0))}),
           theme::gap),
      value_(value) {
    value_->setFont(theme::font(18, QFont::Bold));
}

ActionTile::ActionTile(const SectionHeading& heading, Callback onPress) : Pressable(std::move(onPress)) {
    setText(heading.title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setLayout(row({grow(headingRow(heading)), new IconView("chevron_right", theme::disabled)}));
    layout()->setContentsMargins(theme::cardPadding, theme::cardPadding, theme::gap, theme::cardPadding);
}

void ActionTile::paintEvent(QPaintEvent*) {
    const ButtonFace::State now = state();
    QPainter painter(this);
    paintBox(painter, rect(), theme::cardRadius, now.pressed ? theme::page : theme::surface,
             now.hovered || now.focused ? theme::secondary : theme::divider, now.focused ? 2 : 1);
}

QBoxLayout* detailRow(const QString& name, const QString& value, int nameWidth) {
    Label* label = text(name, TextStyle::Muted);
    label->setFixedWidth(nameWidth);
    label->setAlignment(Qt::AlignTop);
    auto* content = new SelectableText(value);
    content->setFocusPolicy(Qt::ClickFocus);
    return row({label, grow(content)});
}

Placeholder::Placeholder(const QString& icon, const QString& text)
    : icon_(iconBadge({}, theme::muted, 56)),
      label_(new Label({}, TextStyle::Muted)),
      buttons_(row({stretch(), stretch()})) {
    setLayout(column({stretch(), aligned(icon_, Qt::AlignHCenter), centered(label_->centered(), 560),
                      buttons_, stretch()}));
    layout()->setContentsMargins(theme::gap, theme::gap, theme::gap, theme::gap);
    setMessage(icon, text);
}

void Placeholder::setMessage(const QString& icon, const QString& text, const QColor& color) {
    icon_->setIcon(icon, color);
    label_->setText(text);
}

void Placeholder::addButton(Button* button) {
    buttons_->insertWidget(buttons_->count() - 1, button);
}

} // namespace merovia::ui
