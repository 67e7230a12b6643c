/*
 * Lays out a receipt from top to bottom in units of a tenth of a point. drawReceiptPage() scales
 * the painter to these units first, and every measure and font size here relies on that. Header,
 * divider and lines each answer where they end, which is where the next part starts, so a wrapped
 * text pushes down what follows. The signatures are placed from the bottom edge instead. TextBlock
 * measures and draws all texts with the same font and wrapping, so the measured heights fit what
 * is drawn.
 */
#include "features/finance/services/receipt_page.h"

#include "base/errors.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextOption>

namespace merovia {
namespace {

/// The page is measured in tenths of a point, because a font's size and metrics are whole numbers.
constexpr double point = 10;

constexpr QRectF content(28 * point, 28 * point, (419.53 - 2 * 28) * point, (595.28 - 2 * 28) * point);

/// Between words where it can, else within one: a long receipt number is printed whole, over two lines.
QTextOption wrapping() {
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QFont receiptFont(int points, QFont::Weight weight = QFont::Normal) {
    QFont font;
    // A pixel is one unit once the painter is scaled, so 11 points are 110 pixels. A size in
    // points would bring in the device's resolution a second time.
    font.setPixelSize(static_cast<int>(points * point));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    // A shaped text uses glyph variants that no longer copy as the characters they stand for.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

/// A text that wraps within a width.
struct TextBlock {
    QString text;
    double width;
    // Comes last, so that a block given just a text and a width is set in 11 points.
    QFont font = receiptFont(11);

    double height(QPainter& painter) const {
        // The font stays set on the painter after the call.
        painter.setFont(font);
        return painter.boundingRect(QRectF(0, 0, width, content.height()), text, wrapping()).height();
    }

    /// Answers where the text ends.
    double draw(QPainter& painter, double left, double top) const {
        // height() does more than measure: it sets the font that drawText() uses on the next line.
        const QRectF area(left, top, width, height(painter));
        painter.drawText(area, text, wrapping());
        return area.bottom();
    }
};

// Each part is drawn from `top` downwards and answers where it ends.

double drawHeader(QPainter& painter, double top, const QString& schoolName) {
    const QImage logo(":/assets/branding/merovia_logo.png");
    // No receipt is made without its logo. The exception ends the drawing and leaves through
    // printReceipt().
    if (logo.isNull())
        throw StateError("Makbuz logosu yüklenemedi.");
    constexpr double logoEdge = 58 * point;
    constexpr double titleGap = 3 * point;
    constexpr double textsLeft = content.left() + logoEdge + 14 * point;
    const TextBlock name{schoolName, content.right() - textsLeft, receiptFont(18, QFont::Bold)};
    const TextBlock title{"ÖĞRENCİ AİDAT MAKBUZU", name.width};
    const double textsHeight = name.height(painter) + titleGap + title.height(painter);
    // The taller of logo and texts sets the height, and the other is centred on it. Texts 400
    // units high beside the logo's 580 start 90 below the top.
    const double height = std::max(logoEdge, textsHeight);

    // Fits the logo into the square without distortion: an image of 200 by 100 becomes 580 by 290,
    // in the middle of the square.
    QRectF logoArea({}, QSizeF(logo.size()).scaled(logoEdge, logoEdge, Qt::KeepAspectRatio));
    logoArea.moveCenter({content.left() + logoEdge / 2, top + height / 2});
    painter.drawImage(logoArea, logo);
    // The inner call runs first and draws the name; its end plus the gap is where the title
    // starts.
    title.draw(painter, textsLeft,
               name.draw(painter, textsLeft, top + (height - textsHeight) / 2) + titleGap);
    return top + height;
}

// The rule lies 8 points below the part above it, and the next part starts 16 points below.
double drawDivider(QPainter& painter, double top) {
    painter.fillRect(QRectF(content.left(), top + 8 * point, content.width(), point / 2), Qt::gray);
    return top + 16 * point;
}

/// A value too long for its line goes on below itself, so that the colon stays beside the label.
double drawLine(QPainter& painter, double top, const QString& label, const QString& value) {
    constexpr double labelWidth = 105 * point;
    constexpr double padding = 5 * point;
    const TextBlock separator{":  ", labelWidth};
    // The value starts right after the measured width of the colon and its blanks. The metrics fit
    // the painter's units because the font is sized in pixels.
    const double valueLeft =
        content.left() + labelWidth + QFontMetricsF(separator.font).horizontalAdvance(separator.text);
    const TextBlock answer{value, content.right() - valueLeft};
    TextBlock{label, labelWidth}.draw(painter, content.left(), top + padding);
    separator.draw(painter, content.left() + labelWidth, top + padding);
    // The next line starts below the value alone, so a label has to fit on one line of its 105
    // points.
    return answer.draw(painter, valueLeft, top + padding) + padding;
}

void drawAmount(QPainter& painter, double top, const QString& amount) {
    constexpr double padding = 12 * point;
    const TextBlock text{"ALINAN TUTAR: " + amount, content.width() - 2 * padding,
                         receiptFont(16, QFont::Bold)};
    // The text goes first, because the frame's height depends on how many lines it takes. The
    // painter has no brush, so the rectangle is an outline and does not cover the text.
    const double bottom = text.draw(painter, content.left() + padding, top + padding) + padding;
    painter.drawRect(QRectF(content.left(), top, content.width(), bottom - top));
}

/// Who signs, and where.
struct Signature {
    static constexpr double columnGap = 20 * point;
    // Two columns with the gap between them fill the content: (3635.3 - 200) / 2 = 1717.65 units
    // each.
    static constexpr double width = (content.width() - columnGap) / 2;
    static constexpr double nameGap = 6 * point;
    static constexpr double signingGap = 24 * point;

    TextBlock role;
    TextBlock name;
    TextBlock line;

    // Inside the braces the names mean the parameters, not the members that are being set.
    Signature(const QString& role, const QString& name, const QString& line)
        : role{role, width}, name{name, width}, line{line, width} {}

    // Has to add up the same blocks and gaps that draw() passes through, as drawSignatures()
    // places the columns by this sum.
    double height(QPainter& painter) const {
        return role.height(painter) + nameGap + name.height(painter) + signingGap + line.height(painter);
    }

    void draw(QPainter& painter, double left, double top) const {
        top = role.draw(painter, left, top) + nameGap;
        top = name.draw(painter, left, top) + signingGap;
        line.draw(painter, left, top);
    }
};

void drawSignatures(QPainter& painter, const ReceiptTexts& receipt) {
    const Signature payer("Ödemeyi yapan", receipt.payer, "İmza: __________________");
    const Signature receiver("Tahsil eden", receipt.receivedBy, "Okul kaşesi / İmza");
    // Both columns start at the same height, and the taller one ends at the bottom of the content.
    // With 900 and 1000 units, both start 1000 above it.
    const double top = content.bottom() - std::max(payer.height(painter), receiver.height(painter));
    payer.draw(painter, content.left(), top);
    receiver.draw(painter, content.right() - Signature::width, top);
}

} // namespace

void drawReceiptPage(QPainter& painter, const ReceiptTexts& receipt) {
    // There are 720 units to an inch. At 600 dots per inch the scale is 600 / 720, so 110 units of
    // text become about 92 dots, which is 11 points.
    constexpr double unitsPerInch = 72 * point;
    painter.scale(painter.device()->logicalDpiX() / unitsPerInch,
                  painter.device()->logicalDpiY() / unitsPerInch);
    // The width is in units as well: a one-point frame around the amount. Texts take their black
    // from this pen.
    painter.setPen(QPen(Qt::black, point, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Keeps the logo from being stored in the PDF with lossy compression.
    painter.setRenderHint(QPainter::LosslessImageRendering);

    double top = drawHeader(painter, content.top(), receipt.schoolName);
    top = drawDivider(painter, top);
    top = drawLine(painter, top, "Makbuz No", receipt.receiptNo);
    top = drawLine(painter, top, "Tarih", receipt.paymentDate);
    top = drawLine(painter, top, "Ödeyen", receipt.payer);
    top = drawLine(painter, top, "Öğrenci", receipt.studentName);
    top = drawLine(painter, top, "Okul No / Sınıf", receipt.schoolNo + " / " + receipt.classLabel);
    top = drawLine(painter, top, "Eğitim Dönemi", receipt.schoolYear);
    top = drawLine(painter, top, "Ödeme Yöntemi", receipt.paymentMethod);
    drawAmount(painter, top + 8 * point, receipt.amount);
    drawSignatures(painter, receipt);
}

} // namespace merovia
