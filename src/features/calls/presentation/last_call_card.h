#pragma once

#include "features/calls/presentation/call_screen_status.h"
#include "features/students/domain/student.h"
#include "ui/labels.h"

#include <QImage>

class QBoxLayout;

namespace merovia::ui {
class Card;
}

namespace merovia {

/// What the call screen shows of the last read.
struct LastCallState {
    std::optional<Student> student;
    OptionalText accessMethod; ///< "KART" or "PIN"
    std::optional<Timestamp> readTime;
    QString message = "Kart okutulduğunda öğrenci bilgisi burada görünecek.";
    std::optional<Id> callId;
    OptionalText photoPath;
    QImage photo; ///< the picture of `photoPath`, decoded off the UI thread; null when it could not be read
    QString photoText = "Fotoğraf bekleniyor";
};

/// The card of the last call, legible from across the entrance hall: the pupil's photo, name, class and
/// special status in the status colour, where the call goes, how it came in and when. Without a pupil it says
/// what the desk waits for.
class SonCagriKarti : public QWidget {
public:
    SonCagriKarti();

    void setState(const LastCallState& state);

    /// "09:05:07"
    static QString formatTime(const Timestamp& time);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PhotoArea;
    class InformationLines;
    struct Arrangement;

    /// The texts as they fit, and the heights of the column's parts.
    struct Measures {
        QString name;
        QString note;
        int nameHeight = 0;
        int classHeight = 0;
        int classWidth = 0;
        int noteHeight = 0;
        int linesHeight = 0;
        int total = 0;
    };

    Measures measure(const Arrangement& arrangement, int width) const;
    /// The arrangement with the largest name that fits the information's room, in a body of that height.
    /// Only where `mayShortenName` does it give up the name's second line and the class's own line.
    Arrangement arrangementFor(int width, int height, int bodyHeight, bool mayShortenName) const;
    void apply(const Arrangement& arrangement, int width);
    /// The photo's square: beside the information or above it.
    static int photoEdge(const QRect& area, bool sideBySide);

    QColor accent() const;
    QString fullName() const;
    QString fullNote() const;
    void arrange();
    /// Closes the card's margins in where it is low.
    void setMargins();
    /// Whether the card is so low and wide that the photo stands beside the header as well, and its edge
    /// there.
    bool isPhotoBesideHeader() const;
    int lowPhotoEdge() const;

    LastCallState state_;
    ui::IconView* bell_;
    ui::Label* heading_;
    StatusPill* badge_;
    PhotoArea* photo_;
    QWidget* body_;
    QWidget* information_;
    QBoxLayout* content_;
    QBoxLayout* informationColumn_;
    /// The name over the class, or the two on one line.
    QBoxLayout* nameRow_;
    ui::Label* name_;
    ui::Label* classLine_;
    ui::Card* statusBox_;
    ui::IconView* statusIcon_;
    ui::Label* statusNote_;
    ui::Label* waitingTitle_;
    ui::Label* waitingMessage_;
    InformationLines* lines_;
};

} // namespace merovia
