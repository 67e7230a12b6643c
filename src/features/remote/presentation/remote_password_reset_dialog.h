#pragma once

#include "features/auth/presentation/password_reset_dialog.h"
#include "features/remote/services/remote_api.h"

namespace merovia {

/// Recovers a management account that lives on the call computer.
class RemotePasswordResetDialog : public PasswordResetDialog {
public:
    RemotePasswordResetDialog(QWidget* owner, const RemoteApi& api, const QString& identifier,
                              ui::TextHandler onReset);

protected:
    ui::Items presentRequest(const PasswordResetRequestInfo& request) override;
};

} // namespace merovia
