#pragma once

#include "features/security/data/security_settings_repository.h"
#include "ui/choice_fields.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// The recovery key, and the time after which an unused session locks.
class SecuritySettingsScreen : public ui::Page {
public:
    explicit SecuritySettingsScreen(AppUser user);

private:
    void load();
    QWidget* recoveryKeyCard(const SecuritySettings& settings);
    void setTimeout(int minutes);
    void askForNewKey();
    void generateKey();
    void showKey(const QString& key);

    AppUser user_;
    ui::Slot* recoveryKey_;
    ui::Button* keyButton_ = nullptr;
    ui::ChoiceField* timeout_;
    ui::LoadView* loadView_;
};

} // namespace merovia
