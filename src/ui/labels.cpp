#include "ui/labels.h"

#include "ui/layout.h"

#include <cmath>

namespace merovia::ui {
namespace {

constexpr int longestNaturalLine = 640;

void setRoleColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    widget->setPalette(palette);
}

} // namespace

Label::Label(const QString& text, TextStyle style) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(theme::font(style));
    setText(text);
    colored(theme::textColor(style));
}

Label* Label::colored(const QColor& color) {
    setRoleColor(this, QPalette::WindowText, color);
    return this;
}

Label* Label::centered() {
    setAlignment(Qt::AlignCenter);
    return this;
}

void Label::setTextOrHide(const QString& text) {
    setText(text);
    setShown(this, !text.isEmpty());
}

QSize Label::sizeHint() const {
    if (!wordWrap())
        return QLabel::sizeHint();
    // QLabel would wrap even a short text into a pleasing block; this one wraps only when room runs out.
    const QMargins margins = contentsMargins();
    const int natural = fontMetrics().size(0, text()).width() + margins.left() + margins.right() + 2;
    const int width = std::min(natural, longestNaturalLine);
    return {width, heightForWidth(width)};
}

SelectableText::SelectableText(const QString& text, TextStyle style) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(theme::font(style));
    setRoleColor(this, QPalette::Text, theme::textColor(style));
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setPlainText(text);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QTextEdit::textChanged, this, &QWidget::updateGeometry);
}

int SelectableText::heightForWidth(int width) const {
    const std::unique_ptr<QTextDocument> measured(document()->clone());
    measured->setDocumentMargin(0);
    measured->setDefaultFont(font());
    measured->setTextWidth(width);
    return static_cast<int>(std::ceil(measured->size().height()));
}

QSize SelectableText::sizeHint() const {
    const int width = std::min(fontMetrics().size(0, toPlainText()).width() + 4, longestNaturalLine);
    return {width, heightForWidth(width)};
}

QSize SelectableText::minimumSizeHint() const {
    return {40, fontMetrics().height()};
}

IconView::IconView(QString name, const QColor& color, int size, Look look)
    : name_(std::move(name)), color_(color), look_(look) {
    setFixedSize(size, size);
}

void IconView::setIcon(const QString& name, const QColor& color) {
    name_ = name;
    color_ = color;
    update();
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (look_ == Look::Badge)
        paintBox(painter, rect(), width() / 4, theme::tint(color_));
    paintIcon(painter, look_ == Look::Badge ? centeredSquare(rect(), width() * 11 / 20) : rect(), name_,
              color_);
}

Chip::Chip(const ChipContent& content) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setContent(content);
}

void Chip::setContent(const ChipContent& content) {
    content_ = content;
    setAccessibleName(content.text);
    updateGeometry();
    update();
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    content_.paint(painter, QRect(QPoint(0, (height() - sizeHint().height()) / 2), sizeHint()));
}

Spinner::Spinner(int size) {
    setFixedSize(size, size);
    setAccessibleName("Yükleniyor");
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSpinner(painter, rect(), theme::secondary);
    animate(this);
}

SchoolBrandLogo::SchoolBrandLogo(int size) {
    setFixedSize(size, size);
    setAccessibleName("Merovia logosu");
}

void SchoolBrandLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap image(imagePath);
    if (image.isNull()) {
        paintIcon(painter, rect(), "shield", theme::primary);
        return;
    }
    if (const QSize pixels = size() * devicePixelRatio(); scaled_.size() != pixels)
        scaled_ = image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(rect(), scaled_);
}

QWidget* divider() {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setPalette(QPalette(theme::divider, theme::divider));
    line->setAutoFillBackground(true);
    return line;
}

} // namespace merovia::ui
