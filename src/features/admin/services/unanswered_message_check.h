#pragma once

#include "core/logging/runtime_log_service.h"

#include <QObject>

namespace merovia {

/// Looks for teacher messages and calls that nobody answered, now and then once a minute.
class UnansweredMessageCheck : public QObject {
public:
    /// The check goes on for as long as `owner` lives.
    static void start(QObject* owner);

private:
    explicit UnansweredMessageCheck(QObject* owner) : QObject(owner) {}

    void run();

    ThrottledErrorLog log_{"YONETIM_YANITSIZ_MESAJ_KONTROLU"};
    bool isRunning_ = false;
};

} // namespace merovia
