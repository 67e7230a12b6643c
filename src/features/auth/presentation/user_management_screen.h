#pragma once

#include "features/auth/data/user_repository.h"
#include "ui/card_list.h"
#include "ui/load_view.h"
#include "ui/page.h"

namespace merovia {

/// The management accounts with their roles, and the way to add, edit and unlock them.
class UserManagementScreen : public ui::Page {
public:
    explicit UserManagementScreen(AppUser signedInUser);

private:
    void load();
    ui::CardRow rowOf(const AppUser& account);
    void openForm(const std::optional<AppUser>& account);
    void save(std::optional<Id> id, const UserDraft& draft);
    void unlock(Id id);

    AppUser signedInUser_;
    bool hasFounder_ = false;
    ui::CardList* list_;
    ui::LoadView* loadView_;
};

} // namespace merovia
