#pragma once

#include "core/security/app_user.h"
#include "ui/buttons.h"
#include "ui/labels.h"

namespace merovia {

/// The strip above the sections that tells whose session this is and when it locks.
class AdminSessionHeader : public QWidget {
public:
    AdminSessionHeader(QString role, Callback onChangePassword, Callback onLock);

    void setTimeoutMinutes(int minutes);

private:
    QString role_;
    ui::Label* details_;
};

} // namespace merovia
