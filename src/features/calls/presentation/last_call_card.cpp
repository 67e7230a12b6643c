#include "features/calls/presentation/last_call_card.h"

#include "core/security/card_value_privacy.h"
#include "ui/cards.h"
#include "ui/layout.h"
#include "ui/line_breaking.h"

#include <QPaintEvent>
#include <QPainterPath>

namespace merovia {
namespace {

constexpr int accentWidth = 10;
constexpr int maximumPhotoEdge = 260;
constexpr int wideCard = 620;
constexpr int columnSpacing = 8;
constexpr int tightColumnSpacing = 4;
/// The extra room above and below the special-status box.
constexpr int statusGap = 4;
constexpr int smallestPhoto = 120;
/// A card lower than this is a laptop's or a small panel's, where the pad below takes what it needs: its
/// margins and badge close in, and a wide one puts its photo beside the header as well.
constexpr int lowCard = 240;
constexpr int lowMargin = 8;
/// The gap between the photo and what stands beside it.
constexpr int photoGap = 24;
constexpr int badgePixels = 15;
constexpr int lowBadgePixels = 13;
/// The padding of the special-status box where the card is low.
constexpr int tightStatusPadding = 4;
/// The gap between the name and the class where they share a line.
constexpr int classGap = 16;
constexpr int smallestName = 24;
/// Where the class shares the name's line, the name may be a little smaller still.
constexpr int smallestLowName = 22;
constexpr int mostNoteLines = 2;
constexpr int mostNoteLinesWithRoom = 5;
constexpr int mostMessageLines = 3;
// The special-status box: its padding, and the care icon with the gap after it.
constexpr int statusPadding = 12;
constexpr int careIconEdge = 26;
constexpr int careIconGap = 10;

ui::Label* oneLine(ui::Label* label) {
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

/// The square with the desk photo or the profile photo, and its caption across its foot.
class SonCagriKarti::PhotoArea : public QWidget {
public:
    PhotoArea() {
        setObjectName("callPhoto");
        setMinimumSize(smallestPhoto, smallestPhoto);
    }

    void setContent(bool hasStudent, const QImage& photo, const QString& caption) {
        hasStudent_ = hasStudent;
        photo_ = photo;
        caption_ = caption;
        setAccessibleName(caption);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int edge = std::min({width(), height(), maximumPhotoEdge});
        const QRect square((width() - edge) / 2, 0, edge, edge);
        QPainterPath clip;
        clip.addRoundedRect(square, ui::theme::cardRadius, ui::theme::cardRadius);
        painter.setClipPath(clip);
        if (!photo_.isNull()) {
            // Fill the square and cut what sticks out, as a portrait frame does.
            const QSize scaled = photo_.size().scaled(square.size(), Qt::KeepAspectRatioByExpanding);
            const QRect target(square.center() - QPoint(scaled.width() / 2, scaled.height() / 2), scaled);
            painter.drawImage(target, photo_);
        } else {
            painter.fillRect(square,
                             ui::theme::tint(hasStudent_ ? ui::theme::warning : ui::theme::muted, 0.09));
            const int iconEdge = edge * 2 / 5;
            ui::paintIcon(painter, ui::centeredSquare(square.adjusted(0, 0, 0, -edge / 6), iconEdge),
                          hasStudent_ ? "photo_camera" : "person_outline",
                          hasStudent_ ? ui::theme::warning : ui::theme::outline);
        }
        // The caption takes a second line rather than losing its end: it says what became of the photo.
        QFont captionFont = ui::theme::font(15, QFont::DemiBold);
        const int captionWidth = edge - 20;
        while (captionFont.pixelSize() > 12 &&
               QFontMetrics(captionFont).horizontalAdvance(caption_) > captionWidth)
            captionFont.setPixelSize(captionFont.pixelSize() - 1);
        const QStringList captionLines = ui::breakIntoLines(caption_, captionFont, captionWidth, 2);
        const int lineHeight = QFontMetrics(captionFont).lineSpacing();
        const int footHeight = std::max(30, static_cast<int>(captionLines.size()) * lineHeight + 10);
        const QRect foot(square.left(), square.bottom() - footHeight + 1, square.width(), footHeight);
        QColor shade = ui::theme::navy;
        shade.setAlpha(0xC8);
        painter.fillRect(foot, shade);
        int top = foot.top() + (foot.height() - static_cast<int>(captionLines.size()) * lineHeight) / 2;
        for (const QString& line : captionLines) {
            ui::paintLine(painter, QRect(foot.left() + 10, top, captionWidth, lineHeight), line, captionFont,
                          ui::theme::surface, Qt::AlignCenter);
            top += lineHeight;
        }
    }

private:
    bool hasStudent_ = false;
    QImage photo_;
    QString caption_;
};

/// The lines under the special status: where the call goes, how it came in and when. Stacked where the card
/// has the height, else side by side, as many to a row as the width holds.
class SonCagriKarti::InformationLines : public QWidget {
public:
    InformationLines() {
        for (int index = 0; index < 3; ++index) {
            auto* icon = new ui::IconView({}, ui::theme::primary, iconEdge);
            auto* label = oneLine(new ui::Label);
            icon->setParent(this);
            label->setParent(this);
            lines_.emplace_back(icon, label);
        }
    }

    /// Icon and text of each line to show.
    void setLines(const std::vector<std::pair<QString, QString>>& lines) {
        shown_ = lines.size();
        for (size_t index = 0; index < lines_.size(); ++index) {
            const bool isShown = index < shown_;
            if (isShown) {
                lines_[index].first->setIcon(lines[index].first, ui::theme::primary);
                lines_[index].second->setText(lines[index].second);
            }
            lines_[index].first->setVisible(isShown);
            lines_[index].second->setVisible(isShown);
        }
        place();
    }

    void setLook(int pixels, bool stacked) {
        for (auto& line : lines_)
            line.second->setFont(font(pixels));
        pixels_ = pixels;
        stacked_ = stacked;
        place();
    }

    int heightFor(int width, int pixels, bool stacked) const {
        int bottom = 0;
        for (const QRect& area : placements(width, pixels, stacked))
            bottom = std::max(bottom, area.bottom() + 1);
        return bottom;
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    static constexpr int iconEdge = 24;
    static constexpr int iconGap = 10;
    static constexpr int rowGap = 28;

    static QFont font(int pixels) { return ui::theme::font(pixels, QFont::Medium); }

    /// Where each shown line stands: the icon at its left, the text beside it.
    std::vector<QRect> placements(int width, int pixels, bool stacked) const {
        const QFontMetrics metrics(font(pixels));
        const int height = std::max(iconEdge, metrics.height() + 2);
        std::vector<QRect> areas;
        QPoint next(0, 0);
        for (size_t index = 0; index < shown_; ++index) {
            const int textWidth = metrics.horizontalAdvance(lines_[index].second->text()) + 2;
            const int lineWidth = std::min(width, iconEdge + iconGap + textWidth);
            if (index > 0 && (stacked || next.x() + lineWidth > width))
                next = QPoint(0, areas.back().bottom() + 1 + columnSpacing);
            areas.emplace_back(next, QSize(lineWidth, height));
            next.rx() += lineWidth + rowGap;
        }
        return areas;
    }

    void place() {
        const std::vector<QRect> areas = placements(width(), pixels_, stacked_);
        for (size_t index = 0; index < areas.size(); ++index) {
            const QRect& area = areas[index];
            lines_[index].first->setGeometry(area.left(), area.top() + (area.height() - iconEdge) / 2,
                                             iconEdge, iconEdge);
            lines_[index].second->setGeometry(area.adjusted(iconEdge + iconGap, 0, 0, 0));
        }
    }

    std::vector<std::pair<ui::IconView*, ui::Label*>> lines_;
    size_t shown_ = 0;
    int pixels_ = 20;
    bool stacked_ = true;
};

/// How the call information is set for one size of the card: the name's size, as many lines of the special
/// status as it may take, the lines below stacked or side by side, and how closely the parts follow each
/// other.
struct SonCagriKarti::Arrangement {
    int namePixels = smallestName;
    int noteLines = mostNoteLines;
    bool stackedLines = true;
    bool isTight = false;
    /// Where even the tight arrangement is too high: the name on one line, a slimmer special-status box, and
    /// at last the class on the name's line.
    bool oneLineName = false;
    bool slimStatus = false;
    bool classBesideName = false;

    int spacing() const { return isTight ? tightColumnSpacing : columnSpacing; }
    int gapAroundStatus() const { return isTight ? 0 : statusGap; }
    int statusBoxPadding() const { return slimStatus ? tightStatusPadding : statusPadding; }
    int nameLines() const { return oneLineName ? 1 : 2; }
    int smallestNamePixels() const { return classBesideName ? smallestLowName : smallestName; }

    int classPixels() const { return std::clamp(namePixels * 5 / 9, 18, 52); }
    int linePixels() const { return std::clamp(namePixels * 2 / 5, 16, 30); }
    int notePixels() const { return linePixels() + 2; }
};

SonCagriKarti::SonCagriKarti() {
    using namespace ui;
    bell_ = new IconView("notifications_none", theme::outline, 30);
    heading_ = new Label("SON ÇAĞRI", TextStyle::Title);
    heading_->setFont(theme::font(20, QFont::Bold));
    badge_ = new StatusPill({"BEKLENİYOR", theme::muted, "hourglass_empty"}, badgePixels);
    photo_ = new PhotoArea;

    name_ = new Label;
    name_->setObjectName("pupilName");
    classLine_ = oneLine(new Label);
    classLine_->setFont(theme::font(30, QFont::DemiBold));
    classLine_->colored(theme::muted);
    statusIcon_ = new IconView("health_and_safety", theme::surface, careIconEdge);
    statusNote_ = new Label;
    statusNote_->setFont(theme::font(20, QFont::DemiBold));
    statusBox_ =
        new Card(row({aligned(statusIcon_, Qt::AlignTop), grow(statusNote_)}, careIconGap), statusPadding);
    // In a low card the lines below give way first: the special status is what must not be missed.
    statusBox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    lines_ = new InformationLines;

    waitingTitle_ = new Label("Kart veya PIN Bekleniyor");
    waitingMessage_ = new Label;
    waitingMessage_->setFont(theme::font(20, QFont::Normal));
    waitingMessage_->colored(theme::muted);

    nameRow_ = column({name_, classLine_}, columnSpacing);
    informationColumn_ = column({nameRow_, space(statusGap), statusBox_, space(statusGap), lines_,
                                 waitingTitle_, waitingMessage_, stretch()},
                                columnSpacing);
    information_ = box(informationColumn_);

    auto* header = row({bell_, heading_, stretch(), badge_}, 10);
    content_ = new QVBoxLayout(this);
    content_->addLayout(header);
    body_ = new QWidget;
    content_->addWidget(body_, 1);
    photo_->setParent(body_);
    information_->setParent(body_);
    body_->installEventFilter(this);
    setMinimumSize(320, 150);
    setMargins();
    setState({});
}

QString SonCagriKarti::formatTime(const Timestamp& time) {
    return time.format("HH:mm:ss");
}

QColor SonCagriKarti::accent() const {
    if (!state_.student)
        return ui::theme::outline;
    if (state_.student->hasSpecialStatus())
        return StudentStatusStyle::color(state_.student->specialStatusColor);
    return ui::theme::success;
}

void SonCagriKarti::setState(const LastCallState& state) {
    using namespace ui;
    state_ = state;
    const bool hasStudent = state.student.has_value();
    bell_->setIcon(hasStudent ? "notifications_active" : "notifications_none",
                   hasStudent ? accent() : theme::outline);
    badge_->setContent(hasStudent ? ChipContent{"ÇAĞRI GÖSTERİLDİ", theme::success, "check_circle"}
                                  : ChipContent{"BEKLENİYOR", theme::muted, "hourglass_empty"});
    photo_->setContent(hasStudent, state.photoPath && !isBlank(state.photoPath) ? state.photo : QImage(),
                       state.photoText);

    for (QWidget* widget : std::initializer_list<QWidget*>{name_, classLine_, lines_})
        setShown(widget, hasStudent);
    setShown(waitingTitle_, !hasStudent);
    setShown(waitingMessage_, !hasStudent);

    const bool special = hasStudent && state.student->hasSpecialStatus();
    setShown(statusBox_, special);
    std::vector<std::pair<QString, QString>> lines;
    if (hasStudent) {
        const Student& student = *state.student;
        classLine_->setText(student.classAndBranch());
        if (special) {
            const QString key = student.specialStatusColor;
            statusBox_->colored(StudentStatusStyle::color(key));
            statusIcon_->setIcon("health_and_safety", StudentStatusStyle::foreground(key));
            statusNote_->colored(StudentStatusStyle::foreground(key));
        }
        lines.emplace_back("campaign", "Hedef: " + student.targetUnit);
        if (state.accessMethod) {
            const bool byPin = *state.accessMethod == "PIN";
            lines.emplace_back(byPin ? "pin" : "credit_card",
                               CardValuePrivacy::accessMethodLabel(*state.accessMethod));
        }
        if (state.readTime)
            lines.emplace_back("schedule", "Saat: " + formatTime(*state.readTime));
    }
    lines_->setLines(lines);
    arrange();
    update();
}

QString SonCagriKarti::fullName() const {
    return state_.student ? state_.student->fullName() : QString();
}

QString SonCagriKarti::fullNote() const {
    if (!state_.student)
        return {};
    return nullIfBlank(state_.student->specialStatusNote)
        .value_or(StudentSpecialColors::label(state_.student->specialStatusColor));
}

bool SonCagriKarti::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == body_)
        arrange();
    return QWidget::eventFilter(watched, event);
}

namespace {

/// Shows a text as cut to fit, and the whole of it in the tooltip when it had to be cut.
void showWhole(ui::Label* label, const QString& shown, const QString& whole) {
    label->setText(shown);
    label->setToolTip(shown == whole ? QString() : ui::plainToolTip(whole));
}

int wrappedHeight(const QFont& font, int width, const QString& text) {
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 100'000), Qt::TextWordWrap, text).height();
}

/// The width that the note has inside its box, beside the care icon.
int noteWidthIn(int width, int padding) {
    return std::max(1, width - 2 * padding - careIconEdge - careIconGap);
}

} // namespace

SonCagriKarti::Measures SonCagriKarti::measure(const Arrangement& arrangement, int width) const {
    Measures measures;
    const QFont nameFont = ui::theme::font(arrangement.namePixels, QFont::Bold);
    // A name is read from the door: a smaller size is taken before a third line, or before it is cut.
    if (wrappedHeight(nameFont, width, fullName()) >
            arrangement.nameLines() * QFontMetrics(nameFont).lineSpacing() &&
        arrangement.namePixels > arrangement.smallestNamePixels()) {
        measures.total = std::numeric_limits<int>::max();
        return measures;
    }
    const QFontMetrics classMetrics(ui::theme::font(arrangement.classPixels(), QFont::DemiBold));
    measures.classWidth = classMetrics.horizontalAdvance(classLine_->text()) + 2;
    const int nameWidth =
        std::max(1, arrangement.classBesideName ? width - measures.classWidth - classGap : width);
    measures.name = ui::elideToLines(fullName(), nameFont, nameWidth, arrangement.nameLines());
    measures.nameHeight = wrappedHeight(nameFont, nameWidth, measures.name) + 4;
    measures.classHeight = classMetrics.height() + 2;
    // The column's spacing stands between the shown widgets; the two small spacers add theirs.
    const int spacing = arrangement.spacing();
    measures.total = (arrangement.classBesideName ? std::max(measures.nameHeight, measures.classHeight)
                                                  : measures.nameHeight + spacing + measures.classHeight) +
                     2 * arrangement.gapAroundStatus();
    if (statusBox_->isVisibleTo(this)) {
        const QFont noteFont = ui::theme::font(arrangement.notePixels(), QFont::DemiBold);
        const int noteWidth = noteWidthIn(width, arrangement.statusBoxPadding());
        measures.note = ui::elideToLines(fullNote(), noteFont, noteWidth, arrangement.noteLines);
        measures.noteHeight = wrappedHeight(noteFont, noteWidth, measures.note) + 2;
        measures.total += spacing + measures.noteHeight + 2 * arrangement.statusBoxPadding();
    }
    measures.linesHeight = lines_->heightFor(width, arrangement.linePixels(), arrangement.stackedLines);
    measures.total += spacing + measures.linesHeight;
    return measures;
}

void SonCagriKarti::apply(const Arrangement& arrangement, int width) {
    const Measures measures = measure(arrangement, width);
    informationColumn_->setSpacing(arrangement.spacing());
    for (int index = 0; index < informationColumn_->count(); ++index) {
        QSpacerItem* spacer = informationColumn_->itemAt(index)->spacerItem();
        if (spacer && spacer->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
            spacer->changeSize(0, arrangement.gapAroundStatus(), QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    nameRow_->setDirection(arrangement.classBesideName ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    nameRow_->setSpacing(arrangement.classBesideName ? classGap : arrangement.spacing());
    informationColumn_->invalidate();
    name_->setFont(ui::theme::font(arrangement.namePixels, QFont::Bold));
    showWhole(name_, measures.name, fullName());
    name_->setFixedHeight(measures.nameHeight);
    classLine_->setFont(ui::theme::font(arrangement.classPixels(), QFont::DemiBold));
    classLine_->setFixedHeight(measures.classHeight);
    if (arrangement.classBesideName) {
        classLine_->setFixedWidth(measures.classWidth);
    } else {
        classLine_->setMinimumWidth(0);
        classLine_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    statusNote_->setFont(ui::theme::font(arrangement.notePixels(), QFont::DemiBold));
    showWhole(statusNote_, measures.note, fullNote());
    statusNote_->setFixedHeight(measures.noteHeight);
    const int padding = arrangement.statusBoxPadding();
    statusBox_->layout()->setContentsMargins(padding, padding, padding, padding);
    statusBox_->setFixedHeight(measures.noteHeight + 2 * padding);
    lines_->setLook(arrangement.linePixels(), arrangement.stackedLines);
    lines_->setFixedHeight(measures.linesHeight);
    showWhole(waitingMessage_,
              ui::elideToLines(state_.message, waitingMessage_->font(), width, mostMessageLines),
              state_.message);
}

SonCagriKarti::Arrangement SonCagriKarti::arrangementFor(int width, int height, int bodyHeight,
                                                         bool mayShortenName) const {
    // The name is what a guardian reads from the door: as large as the card allows, on at most two lines.
    // Every line stays: where room is short the lines below the special status stand side by side, and the
    // special status keeps one line and its tooltip; room to spare lets it run to more lines. Heights are
    // measured from the fonts, so that the layout can never squeeze a line afterwards.
    const int largestName = std::clamp(std::min(width / 9, bodyHeight / 4), smallestName, 96);
    const auto largestFitting = [&](Arrangement arrangement) {
        arrangement.namePixels = largestName;
        const int smallest = arrangement.smallestNamePixels();
        while (arrangement.namePixels > smallest && measure(arrangement, width).total > height)
            arrangement.namePixels = std::max(smallest, arrangement.namePixels - 2);
        return arrangement;
    };
    const auto fits = [&](const Arrangement& arrangement) {
        return measure(arrangement, width).total <= height;
    };
    const Arrangement stacked = largestFitting({.noteLines = mostNoteLines, .stackedLines = true});
    const Arrangement sideBySideLines = largestFitting({.noteLines = mostNoteLines, .stackedLines = false});
    Arrangement chosen = largestFitting({.noteLines = 1, .stackedLines = false});
    // The lines are stacked unless that makes the name much smaller.
    if (fits(stacked) && stacked.namePixels * 5 >= sideBySideLines.namePixels * 4)
        chosen = stacked;
    else if (fits(sideBySideLines))
        chosen = sideBySideLines;
    else if (!fits(chosen))
        chosen = largestFitting({.noteLines = 1, .stackedLines = false, .isTight = true});
    // A low card keeps every line whole by giving up the name's second line, then the room around the
    // special status, then the class's own line. The name's tooltip holds all of it.
    Arrangement lower{.noteLines = 1, .stackedLines = false, .isTight = true};
    for (bool* next : {&lower.oneLineName, &lower.slimStatus, &lower.classBesideName}) {
        if (!mayShortenName || fits(chosen))
            break;
        *next = true;
        chosen = largestFitting(lower);
    }
    // A card with room to spare gives it to a long special status, a line at a time, before cutting it.
    for (Arrangement longer = chosen; longer.noteLines < mostNoteLinesWithRoom;) {
        ++longer.noteLines;
        if (!fits(longer))
            break;
        chosen = longer;
    }
    return chosen;
}

void SonCagriKarti::arrange() {
    const QRect area = body_->rect();
    const bool sideBySide = width() >= wideCard;
    const bool besideHeader = isPhotoBesideHeader();
    const int width = std::max(
        1, sideBySide && !besideHeader ? area.width() - photoEdge(area, true) - photoGap : area.width());
    int edge = besideHeader ? lowPhotoEdge() : photoEdge(area, sideBySide);
    const auto informationHeight = [&] { return sideBySide ? area.height() : area.height() - edge - 12; };
    // Where the photo stands above the information, it gives way first; elsewhere the lines may close in.
    Arrangement chosen = arrangementFor(width, informationHeight(), area.height(), sideBySide);
    const int needed = state_.student ? measure(chosen, width).total : 0;
    if (!sideBySide && needed > informationHeight()) {
        // Where the photo stands above the information, a low card takes the room that is short from the
        // photo, down to its smallest, before a line of the pupil's has to give way.
        edge = std::max(smallestPhoto, edge - (needed - informationHeight()));
        chosen = arrangementFor(width, informationHeight(), area.height(), true);
    }
    apply(chosen, width);

    QRect photoArea;
    QRect informationArea;
    if (besideHeader) {
        // Beside the header and the information, at the card's own corner; the body holds the information.
        photoArea = QRect(area.topLeft(), QSize(0, 0));
        informationArea = area;
    } else if (sideBySide) {
        photoArea = QRect(area.topLeft(), QSize(edge, edge));
        informationArea = area.adjusted(edge + photoGap, 0, 0, 0);
    } else {
        photoArea = QRect(area.left() + (area.width() - edge) / 2, area.top(), edge, edge);
        informationArea = area.adjusted(0, edge + 12, 0, 0);
    }
    // Content that leaves room to spare stands in the middle of the card rather than at its top. Content
    // that has no room left runs out at the card's foot rather than over its own lines.
    const int contentHeight = state_.student ? measure(chosen, width).total : 0;
    // Beside the header the waiting title stands at the top, under the heading.
    const int offset = besideHeader && !state_.student
                           ? 0
                           : std::max(0, (area.height() - std::max(photoArea.height(), contentHeight)) / 2);
    // In a low card the photo stands beside the header too, so it belongs to the card there.
    QWidget* photoParent = besideHeader ? static_cast<QWidget*>(this) : body_;
    if (photo_->parentWidget() != photoParent) {
        photo_->setParent(photoParent);
        photo_->show();
    }
    if (besideHeader)
        photo_->setGeometry(accentWidth + 20, lowMargin, edge, edge);
    else
        photo_->setGeometry(photoArea.translated(0, sideBySide ? offset : 0));
    informationArea.adjust(0, sideBySide ? offset : 0, 0, 0);
    informationArea.setHeight(std::max(informationArea.height(), contentHeight));
    information_->setGeometry(informationArea);
}

int SonCagriKarti::photoEdge(const QRect& area, bool sideBySide) {
    if (sideBySide)
        return std::min({area.width() * 4 / 10, area.height(), maximumPhotoEdge});
    return std::min({area.height() * 4 / 9, area.width(), maximumPhotoEdge});
}

bool SonCagriKarti::isPhotoBesideHeader() const {
    return height() < lowCard && width() >= wideCard;
}

int SonCagriKarti::lowPhotoEdge() const {
    return std::min({height() - 2 * lowMargin, width() * 4 / 10, maximumPhotoEdge});
}

void SonCagriKarti::setMargins() {
    const bool low = height() < lowCard;
    const int left = accentWidth + 20 + (isPhotoBesideHeader() ? lowPhotoEdge() + photoGap : 0);
    content_->setContentsMargins(left, low ? lowMargin : 16, 22, low ? lowMargin : 18);
    content_->setSpacing(low ? 6 : 14);
    badge_->setPixelSize(low ? lowBadgePixels : badgePixels);
    waitingTitle_->setFont(ui::theme::font(low ? 26 : 34, QFont::Bold));
}

void SonCagriKarti::resizeEvent(QResizeEvent* event) {
    setMargins();
    QWidget::resizeEvent(event);
}

void SonCagriKarti::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paintBox(painter, rect(), ui::theme::cardRadius, ui::theme::surface, ui::theme::divider);
    QPainterPath edge;
    edge.addRoundedRect(QRectF(rect()), ui::theme::cardRadius, ui::theme::cardRadius);
    painter.setClipPath(edge);
    painter.fillRect(QRect(0, 0, accentWidth, height()), accent());
}

} // namespace merovia
