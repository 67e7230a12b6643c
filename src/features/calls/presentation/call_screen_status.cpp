/*
 * Paints the status displays of the call screen: a header band whose pill switches between ready
 * and busy, and a grid of four tiles coloured by whether a thing is in order. Content travels one
 * way: a caller passes a flag, which is turned into text, icon and colour, and the widget stores
 * that and schedules a paint. The paint methods work from the stored content and the widget's
 * current size. The header and the panel keep pointers to the children that change, set in their
 * constructors before a setter can use them.
 */
#include "features/calls/presentation/call_screen_status.h"

#include "ui/layout.h"

#include <QGridLayout>

namespace merovia {
namespace {

constexpr int headerHeight = 64;
constexpr int wideTile = 190;

// The one flag picks the wording and also fills `ok`, which decides the tile's colours and mark,
// so text and colour cannot disagree.
DurumKarti::Content cameraTile(bool ready) {
    return {"videocam", "Kamera", ready ? "Hikvision ayarları hazır" : "IP ve parola bekleniyor", ready};
}

/// Guardians read it too: it says what is awaited, not what is broken.
DurumKarti::Content trackingTile(bool teachersReachable) {
    return {"fact_check", "Çağrı Takibi",
            teachersReachable ? "Hazırlanıyor / teslim edildi"
                              : "Okul ağı bekleniyor; öğretmenlere ulaşılamıyor",
            teachersReachable};
}

} // namespace

// The fixed policy holds the pill to sizeHint() in a layout. `pixelSize_` is set before the body
// runs because that hint is computed from it.
StatusPill::StatusPill(const ui::ChipContent& content, int pixelSize) : pixelSize_(pixelSize) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setContent(content);
}

void StatusPill::setContent(const ui::ChipContent& content) {
    content_ = content;
    setAccessibleName(content.text);
    // The hint depends on the text, so the layout must ask for it again; update() alone would
    // paint a longer text in the old width.
    updateGeometry();
    update();
}

void StatusPill::setPixelSize(int pixelSize) {
    if (pixelSize == pixelSize_)
        return;
    pixelSize_ = pixelSize;
    updateGeometry();
    update();
}

QSize StatusPill::sizeHint() const {
    const int textWidth =
        QFontMetrics(ui::theme::font(pixelSize_, QFont::DemiBold)).horizontalAdvance(content_.text);
    const int height = pixelSize_ * 2 + 6;
    // Leaves room for what paintEvent() puts around the text. At 17 pixels the height is 40 and
    // the text gets 40 + 25 = 65 extra; painting takes 12 + 21 + 8 + 12 = 53 of them. A larger
    // icon or inset there needs a larger sum here.
    return {textWidth + height + pixelSize_ * 3 / 2, height};
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Uses the hinted size rather than rect(), so the shape keeps its proportions, centred
    // vertically, if the widget is higher than its hint.
    const QRect pill(QPoint(0, (height() - sizeHint().height()) / 2), sizeHint());
    ui::paintBox(painter, pill, pill.height() / 2, ui::theme::tint(content_.color, 0.14));
    const int icon = pixelSize_ * 5 / 4;
    const int inset = pixelSize_ * 3 / 4;
    ui::paintIcon(painter, QRect(pill.left() + inset, pill.top() + (pill.height() - icon) / 2, icon, icon),
                  content_.icon, content_.color);
    ui::paintLine(painter, pill.adjusted(inset + icon + pixelSize_ / 2, 0, -inset, 0), content_.text,
                  ui::theme::font(pixelSize_, QFont::DemiBold), content_.color);
}

SystemHeader::SystemHeader(bool pinTerminal) : pinTerminal_(pinTerminal) {
    setFixedHeight(headerHeight);
    auto* logo = new ui::SchoolBrandLogo(40);
    auto* heading = new ui::Label(pinTerminal ? "4 rakam yazın veya kart okutun" : "Tavrin Sistemi");
    heading->setFont(ui::theme::font(24, QFont::Bold));
    heading->colored(ui::theme::navy);
    heading->setWordWrap(false);
    status_ = new StatusPill({});
    auto* layout = ui::row({logo, ui::grow(heading), status_}, 14);
    layout->setContentsMargins(18, 0, 18, 0);
    setLayout(layout);
    // Comes last because it writes to `status_`, which starts with empty content, and reads
    // `pinTerminal_` to choose the ready text.
    setBusy(false);
}

void SystemHeader::setBusy(bool busy) {
    if (busy)
        status_->setContent({"Giriş işleniyor", ui::theme::warning, "sync"});
    else
        status_->setContent({pinTerminal_ ? "PIN ve kart girişi hazır" : "Kart okuyucu sürekli dinlemede",
                             ui::theme::success, "check_circle"});
    // Shown now: the guardian at the reader should see at once that the card was taken.
    status_->repaint();
}

void SystemHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paintBox(painter, rect(), ui::theme::cardRadius, ui::theme::surface, ui::theme::divider);
}

DurumKarti::DurumKarti(const Content& content) {
    setMinimumHeight(64);
    setContent(content);
}

void DurumKarti::setContent(const Content& content) {
    content_ = content;
    setAccessibleName(content.title + ": " + content.text);
    // The tile may cut a long text off, so the tooltip carries it whole.
    setToolTip(ui::plainToolTip(content.text));
    update();
}

void DurumKarti::paintEvent(QPaintEvent*) {
    using namespace ui;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = content_.ok ? theme::success : theme::warning;
    paintBox(painter, rect(), theme::cardRadius, theme::surface,
             content_.ok ? theme::divider : theme::tint(accent, 0.5));
    const QFont titleFont = theme::font(16, QFont::Bold);
    const QFont textFont = theme::font(14, QFont::Normal);
    const int lineHeight = QFontMetrics(textFont).lineSpacing();

    // The wide form sets badge, text and mark in a row. At 190 pixels with a badge of 44, the text
    // runs from 71 to 142, a column of 71 pixels.
    if (width() >= wideTile) {
        const int badge = std::min(44, height() - 20);
        const QRect square(14, (height() - badge) / 2, badge, badge);
        paintBox(painter, square, theme::controlRadius, theme::tint(accent, 0.14));
        paintIcon(painter, square.adjusted(10, 10, -10, -10), content_.icon, accent);
        const QRect mark(width() - 14 - 24, (height() - 24) / 2, 24, 24);
        paintIcon(painter, mark, content_.ok ? "check_circle" : "pending", accent);
        const int left = square.right() + 14;
        const QRect textArea(left, 0, mark.left() - 10 - left, height());
        const int titleHeight = QFontMetrics(titleFont).lineSpacing();
        const QRect lines = textArea.adjusted(0, 0, 0, 0);
        const QRect measured = QFontMetrics(textFont).boundingRect(QRect(0, 0, lines.width(), 2 * lineHeight),
                                                                   Qt::TextWordWrap, content_.text);
        // Measured before drawing so that a text of one line is centred as well as one of two. A
        // longer text is held to two lines, and drawText() clips the rest to that height.
        const int textHeight = std::min(measured.height(), 2 * lineHeight);
        const int top = (height() - titleHeight - 2 - textHeight) / 2;
        paintLine(painter, QRect(left, top, lines.width(), titleHeight), content_.title, titleFont,
                  theme::ink);
        painter.setFont(textFont);
        painter.setPen(theme::muted);
        painter.drawText(QRect(left, top + titleHeight + 2, lines.width(), textHeight), Qt::TextWordWrap,
                         content_.text);
    } else {
        const int iconEdge = 24;
        const int titleHeight = QFontMetrics(titleFont).lineSpacing();
        // On a tile too low for the stack the top stays at 4 pixels, so the icon is kept whole and
        // the overflow falls at the bottom.
        const int top = std::max(4, (height() - iconEdge - titleHeight - lineHeight - 8) / 2);
        paintIcon(painter, QRect((width() - iconEdge) / 2, top, iconEdge, iconEdge), content_.icon, accent);
        paintLine(painter, QRect(6, top + iconEdge + 4, width() - 12, titleHeight), content_.title, titleFont,
                  theme::ink, Qt::AlignHCenter);
        paintLine(painter, QRect(6, top + iconEdge + 4 + titleHeight, width() - 12, lineHeight),
                  content_.text, textFont, theme::muted, Qt::AlignHCenter);
    }
}

StatusPanel::StatusPanel() {
    // The camera tile starts as pending and the tracking tile as reachable, until a setter says
    // otherwise. Both belong to the panel through its grid; the pointers are kept for those
    // setters, while the other two tiles keep their first content.
    camera_ = new DurumKarti(cameraTile(false));
    tracking_ = new DurumKarti(trackingTile(true));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(ui::theme::gap);
    grid->addWidget(new DurumKarti({"contactless", "Kart Okuyucu", "Kart okuyucu ve 4 haneli PIN hazır"}), 0,
                    0);
    grid->addWidget(camera_, 0, 1);
    grid->addWidget(new DurumKarti({"storage", "Veritabanı", "Bağlı ve hazır"}), 1, 0);
    grid->addWidget(tracking_, 1, 1);
}

void StatusPanel::setCameraReady(bool ready) {
    camera_->setContent(cameraTile(ready));
}

void StatusPanel::setTeachersReachable(bool reachable) {
    tracking_->setContent(trackingTile(reachable));
}

} // namespace merovia
