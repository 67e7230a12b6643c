#pragma once

#include "features/remote/services/remote_session.h"
#include "ui/cards.h"
#include "ui/text_fields.h"

namespace merovia {

/// The sign-in form of a client. What it holds belongs to the session.
class RemoteSignInView : public QWidget {
public:
    explicit RemoteSignInView(RemoteSession* session);

    /// Catches up with the session.
    void refresh();

private:
    void addCredentialFields();
    void openPasswordReset();

    RemoteSession* session_;
    ui::TextField* server_;
    ui::Button* discoverButton_;
    ui::TextField* account_ = nullptr;
    ui::TextField* secret_ = nullptr;
    ui::Button* forgotButton_ = nullptr;
    ui::Banner* error_;
    ui::Button* loginButton_;
};

} // namespace merovia
