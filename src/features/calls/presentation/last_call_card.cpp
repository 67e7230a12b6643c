#include "features/calls/presentation/last_call_card.h"

#include "core/security/card_value_privacy.h"
#include "ui/cards.h"
#include "ui/layout.h"

#include <QPaintEvent>
#include <QPainterPath>

namespace merovia {
namespace {

constexpr int accentWidth = 10;
constexpr int maximumPhotoEdge = 540; // a large screen shows the pupil large, for a hall
constexpr int wideCard = 620;

ui::Label* oneLine(ui::Label* label) {
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

/// The square with the desk photo or the profile photo, and its caption across its foot.
class SonCagriKarti::PhotoArea : public QWidget {
public:
    PhotoArea() { setMinimumSize(120, 120); }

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
        const int footHeight = std::max(30, edge / 7);
        const QRect foot(square.left(), square.bottom() - footHeight + 1, square.width(), footHeight);
        QColor shade = ui::theme::navy;
        shade.setAlpha(0xC8);
        painter.fillRect(foot, shade);
        const QRect captionArea = foot.adjusted(10, 0, -10, 0);
        int pixels = 15;
        while (pixels > 12 &&
               QFontMetrics(ui::theme::font(pixels, QFont::DemiBold)).horizontalAdvance(caption_) >
                   captionArea.width())
            --pixels;
        ui::paintLine(painter, captionArea, caption_, ui::theme::font(pixels, QFont::DemiBold),
                      ui::theme::surface, Qt::AlignCenter);
    }

private:
    bool hasStudent_ = false;
    QImage photo_;
    QString caption_;
};

SonCagriKarti::SonCagriKarti() {
    using namespace ui;
    bell_ = new IconView("notifications_none", theme::outline, 30);
    heading_ = new Label("SON ÇAĞRI", TextStyle::Title);
    heading_->setFont(theme::font(20, QFont::Bold));
    badge_ = new StatusPill({"BEKLENİYOR", theme::muted, "hourglass_empty"}, 15);
    photo_ = new PhotoArea;

    name_ = new Label;
    name_->setObjectName("pupilName");
    classLine_ = oneLine(new Label);
    classLine_->setFont(theme::font(30, QFont::DemiBold));
    classLine_->colored(theme::muted);
    statusIcon_ = new IconView("health_and_safety", theme::surface, 26);
    statusNote_ = new Label;
    statusNote_->setFont(theme::font(20, QFont::DemiBold));
    statusNote_->setMaximumHeight(QFontMetrics(statusNote_->font()).lineSpacing() * 2 + 2);
    statusBox_ = new Card(row({aligned(statusIcon_, Qt::AlignTop), grow(statusNote_)}, 10), 12);
    // In a low card the lines below give way first: the special status is what must not be missed.
    statusBox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    Items lines;
    for (int index = 0; index < 3; ++index) {
        auto* icon = new IconView({}, theme::primary, 24);
        auto* label = oneLine(new Label);
        label->setFont(theme::font(20, QFont::Medium));
        lines_.emplace_back(icon, label);
        lines.push_back(row({icon, grow(label)}, 10));
    }

    waitingTitle_ = new Label("Kart veya PIN Bekleniyor");
    waitingTitle_->setFont(theme::font(34, QFont::Bold));
    waitingMessage_ = new Label;
    waitingMessage_->setFont(theme::font(20, QFont::Normal));
    waitingMessage_->colored(theme::muted);
    waitingMessage_->setMaximumHeight(QFontMetrics(waitingMessage_->font()).lineSpacing() * 3 + 2);

    Items information = {name_, classLine_, space(4), statusBox_, space(4)};
    information.insert(information.end(), lines.begin(), lines.end());
    information.insert(information.end(), {waitingTitle_, waitingMessage_, stretch()});
    information_ = box(column(information, 8));

    auto* header = row({bell_, heading_, stretch(), badge_}, 10);
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(accentWidth + 20, 16, 22, 18);
    content->setSpacing(14);
    content->addLayout(header);
    auto* body = new QWidget;
    content->addWidget(body, 1);
    photo_->setParent(body);
    information_->setParent(body);
    body->installEventFilter(this);
    setMinimumSize(320, 260);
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

    for (QWidget* widget : std::initializer_list<QWidget*>{name_, classLine_})
        setShown(widget, hasStudent);
    setShown(waitingTitle_, !hasStudent);
    setShown(waitingMessage_, !hasStudent);
    waitingMessage_->setText(state.message);

    const bool special = hasStudent && state.student->hasSpecialStatus();
    setShown(statusBox_, special);
    std::vector<std::pair<QString, QString>> lines;
    if (hasStudent) {
        const Student& student = *state.student;
        name_->setText(student.fullName());
        classLine_->setText(student.classAndBranch());
        if (special) {
            const QString key = student.specialStatusColor;
            statusBox_->colored(StudentStatusStyle::color(key));
            statusIcon_->setIcon("health_and_safety", StudentStatusStyle::foreground(key));
            statusNote_->setText(
                nullIfBlank(student.specialStatusNote).value_or(StudentSpecialColors::label(key)));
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
    shownLines_ = lines.size();
    for (size_t index = 0; index < shownLines_; ++index) {
        lines_[index].first->setIcon(lines[index].first, theme::primary);
        lines_[index].second->setText(lines[index].second);
    }
    arrange();
    update();
}

bool SonCagriKarti::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == photo_->parentWidget())
        arrange();
    return QWidget::eventFilter(watched, event);
}

void SonCagriKarti::arrange() {
    QWidget* body = photo_->parentWidget();
    if (!body)
        return;
    const QRect area = body->rect();
    const bool sideBySide = width() >= wideCard;
    QRect photoArea;
    QRect informationArea;
    if (sideBySide) {
        const int photoWidth = std::min(area.width() * 4 / 10, maximumPhotoEdge);
        photoArea = QRect(area.topLeft(), QSize(photoWidth, std::min(area.height(), maximumPhotoEdge)));
        informationArea = area.adjusted(photoWidth + 24, 0, 0, 0);
    } else {
        const int photoHeight = std::min(area.height() * 4 / 9, maximumPhotoEdge);
        photoArea = QRect(area.topLeft(), QSize(area.width(), photoHeight));
        informationArea = area.adjusted(0, photoHeight + 12, 0, 0);
    }
    const auto showLines = [this](bool roomy) {
        for (size_t index = 0; index < lines_.size(); ++index) {
            ui::setShown(lines_[index].first, roomy && index < shownLines_);
            ui::setShown(lines_[index].second, roomy && index < shownLines_);
        }
    };
    // The name is what a guardian reads from the door: as large as the card allows, on at most two lines. A
    // card too low for everything keeps the name, the class and the special status, and drops the lines below
    // them. Heights are measured from the fonts, so that the layout can never squeeze the name afterwards.
    const int width = std::max(1, informationArea.width());
    const bool special = statusBox_->isVisibleTo(this);
    struct Sizes {
        int name = 0;
        int classLine = 0;
        int lineText = 0;
        int status = 0;
        int nameHeight = 0;
        int statusHeight = 0;
        int total = 0;
    };
    const auto sizesFor = [&](int namePixels, bool withLines) {
        Sizes sizes{.name = namePixels,
                    .classLine = std::clamp(namePixels * 5 / 9, 18, 52),
                    .lineText = std::clamp(namePixels * 2 / 5, 17, 30)};
        sizes.status = sizes.lineText + 2;
        const QFontMetrics nameMetrics(ui::theme::font(sizes.name, QFont::Bold));
        const QRect wrapped =
            nameMetrics.boundingRect(QRect(0, 0, width, 100'000), Qt::TextWordWrap, name_->text());
        sizes.nameHeight = wrapped.height() + 4;
        if (wrapped.height() > nameMetrics.lineSpacing() * 2 ||
            nameMetrics.horizontalAdvance(name_->text()) <= 0)
            sizes.total = std::numeric_limits<int>::max();
        if (sizes.total > 0)
            return sizes;
        // The column's spacing stands between the shown widgets; the two small spacers add theirs.
        constexpr int spacing = 8;
        constexpr int spacers = 2 * 4;
        classLine_->setFont(ui::theme::font(sizes.classLine, QFont::DemiBold));
        sizes.total = sizes.nameHeight + spacing + classLine_->sizeHint().height() + spacers;
        if (special) {
            const QFontMetrics statusMetrics(ui::theme::font(sizes.status, QFont::DemiBold));
            const int noteWidth = std::max(1, width - 24 - 26 - 10);
            const int noteLines = std::min(2, statusMetrics
                                                      .boundingRect(QRect(0, 0, noteWidth, 100'000),
                                                                    Qt::TextWordWrap, statusNote_->text())
                                                      .height() /
                                                  std::max(1, statusMetrics.lineSpacing()));
            sizes.statusHeight = std::max(1, noteLines) * statusMetrics.lineSpacing() + 26;
            sizes.total += spacing + sizes.statusHeight;
        }
        if (withLines) {
            lines_.front().second->setFont(ui::theme::font(sizes.lineText, QFont::Medium));
            const int lineHeight = std::max(lines_.front().second->sizeHint().height(), 24);
            sizes.total += static_cast<int>(shownLines_) * (spacing + lineHeight);
        }
        return sizes;
    };
    const auto apply = [&](const Sizes& sizes, bool withLines) {
        showLines(withLines);
        name_->setFont(ui::theme::font(sizes.name, QFont::Bold));
        name_->setFixedHeight(sizes.nameHeight);
        classLine_->setFont(ui::theme::font(sizes.classLine, QFont::DemiBold));
        for (auto& line : lines_)
            line.second->setFont(ui::theme::font(sizes.lineText, QFont::Medium));
        statusNote_->setFont(ui::theme::font(sizes.status, QFont::DemiBold));
        statusNote_->setMaximumHeight(QFontMetrics(statusNote_->font()).lineSpacing() * 2 + 2);
        statusBox_->setFixedHeight(
            std::max(sizes.statusHeight, QFontMetrics(statusNote_->font()).lineSpacing() + 26));
    };
    const auto fits = [&](int namePixels, bool withLines) {
        return sizesFor(namePixels, withLines).total <= informationArea.height();
    };
    constexpr int smallestName = 24;
    const int largestName = std::clamp(std::min(width / 9, area.height() / 4), smallestName, 96);
    const auto largestFitting = [&](bool withLines) {
        int namePixels = largestName;
        while (namePixels > smallestName && !fits(namePixels, withLines))
            namePixels = std::max(smallestName, namePixels - 2);
        return namePixels;
    };
    // The lines below the special status give way when keeping them would make the name much smaller.
    const int withLines = largestFitting(true);
    const int withoutLines = largestFitting(false);
    const bool keepsLines = withLines * 5 >= withoutLines * 4 && fits(withLines, true);
    const Sizes chosen = sizesFor(keepsLines ? withLines : withoutLines, keepsLines);
    apply(chosen, keepsLines);
    // Content that leaves room to spare stands in the middle of the card rather than at its top.
    const int contentHeight =
        std::max(sideBySide ? photoArea.height() : 0, state_.student ? chosen.total : 0);
    const int offset = sideBySide ? std::max(0, (area.height() - contentHeight) / 2) : 0;
    photo_->setGeometry(photoArea.translated(0, offset));
    information_->setGeometry(informationArea.adjusted(0, offset, 0, 0));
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
