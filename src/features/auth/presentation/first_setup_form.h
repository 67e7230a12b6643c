#pragma once

#include "features/auth/presentation/account_fields.h"
#include "ui/choice_fields.h"

namespace merovia {

/// Creates the first director of a new installation, and hands that account on.
class FirstSetupForm : public QWidget {
public:
    explicit FirstSetupForm(UserHandler onSignedIn);

private:
    void createDirector();

    UserHandler onSignedIn_;
    ui::TextField* displayName_;
    ui::TextField* username_;
    ui::TextField* email_;
    ui::TextField* phone_;
    ui::Toggle* usesPassword_;
    ui::TextField* password_;
    QWidget* passwordFields_;
    FailureLine* failure_;
    ui::Button* createButton_;
};

} // namespace merovia
