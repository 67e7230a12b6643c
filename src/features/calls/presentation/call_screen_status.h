#pragma once

#include "ui/labels.h"

namespace merovia {

/// A status on a pill large enough to be read from the queue in front of the desk.
class StatusPill : public QWidget {
public:
    explicit StatusPill(const ui::ChipContent& content, int pixelSize = 17);

    void setContent(const ui::ChipContent& content);
    void setPixelSize(int pixelSize);
    const ui::ChipContent& content() const { return content_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ui::ChipContent content_;
    int pixelSize_;
};

/// The band under the title bar: what the terminal expects, and whether a read is being handled.
class SystemHeader : public QWidget {
public:
    explicit SystemHeader(bool pinTerminal);

    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool pinTerminal_;
    StatusPill* status_;
};

/// One status tile: green with a check when all is well, orange with a pending mark when not.
class DurumKarti : public QWidget {
public:
    struct Content {
        QString icon;
        QString title;
        QString text;
        bool ok = true;
    };

    explicit DurumKarti(const Content& content);

    void setContent(const Content& content);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Content content_;
};

/// The four tiles of what the desk depends on. The camera can be missing, and the school's network that
/// carries the calls to the teachers.
class StatusPanel : public QWidget {
public:
    StatusPanel();

    void setCameraReady(bool ready);
    void setTeachersReachable(bool reachable);

private:
    DurumKarti* camera_;
    DurumKarti* tracking_;
};

} // namespace merovia
