/*
 * Shows the accounts as cards and uses one form for both adding and editing them. load() fetches
 * the accounts through the LoadView, and its callback refreshes hasFounder_ and the cards. A card
 * or the floating button leads to openForm(), whose onSave callback ends in save(). save() and
 * unlock() write through a Task and hand it load() as the follow-up, so the cards are rebuilt from
 * stored data.
 */
#include "features/auth/presentation/user_management_screen.h"

#include "features/auth/presentation/user_form_dialog.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

UserManagementScreen::UserManagementScreen(AppUser signedInUser)
    : Page("Kullanıcı ve Yetki Yönetimi"),
      signedInUser_(std::move(signedInUser)),
      list_(new CardList("person_search", "Kullanıcı bulunamadı.")),
      loadView_(new LoadView(list_, "Kullanıcılar yüklenemedi:\n")) {
    setBody(loadView_);
    setFloatingButton("Kullanıcı Ekle", "person_add", [this] { openForm(std::nullopt); });
    load();
}

void UserManagementScreen::load() {
    loadView_->load(
        [] { return UserRepository().getUsers(); },
        [this](const std::vector<AppUser>& accounts) {
            // Taken from the same accounts that fill the cards, so openForm() needs no query of
            // its own: one founder among five accounts gives a count of 1 and sets the flag.
            hasFounder_ = std::ranges::count(accounts, QString(AppRoles::founder), &AppUser::role) > 0;
            list_->setRecords(accounts, [this](const AppUser& account) { return rowOf(account); });
        });
}

CardRow UserManagementScreen::rowOf(const AppUser& account) {
    CardRow row = {
        .initials = account.displayName.isEmpty() ? "?" : turkishUpper(account.displayName.left(1)),
        .title = account.displayName,
        .lines = {account.username + " • " + AppRoles::label(account.role)},
        .onActivate = [this, account] { openForm(account); },
        .isDimmed = !account.isActive,
    };
    if (account.id == signedInUser_.id)
        row.chips.push_back({"Siz"});
    row.chips.push_back(account.isActive ? ChipContent{"Aktif", theme::success, "check_circle"}
                                         : ChipContent{"Pasif", theme::muted, "block"});
    if (account.isLocked()) {
        row.color = theme::warning;
        // first() relies on the single line given to the row above; the lock notice is appended to
        // it, behind the role label.
        row.lines.first() += " • GEÇİCİ KİLİTLİ";
        row.actions.push_back({"Hesap kilidini aç", "lock_open", [this, id = account.id] { unlock(id); },
                               ButtonKind::Tonal, theme::warning});
    }
    return row;
}

void UserManagementScreen::openForm(const std::optional<AppUser>& account) {
    // Without an account the id stays empty, and it travels through onSave to save(), which then
    // creates an account instead of updating one.
    const std::optional<Id> id = account ? std::optional(account->id) : std::nullopt;
    const UserFormDialog::Options options = {
        .account = account,
        .signedInUserId = signedInUser_.id,
        .mayOfferFounder = !account && !hasFounder_,
        .onSave = [this, id](const UserDraft& draft) { save(id, draft); },
    };
    (new UserFormDialog(this, options))->open();
}

void UserManagementScreen::save(std::optional<Id> id, const UserDraft& draft) {
    // Captures copies of the id and the draft, because onSave passes the draft only by reference.
    const auto store = [id, draft] {
        if (id)
            UserRepository().updateUser(*id, draft);
        else
            UserRepository().createUser(draft);
    };
    Task(this).failurePrefix("Kullanıcı kaydedilemedi:\n").run(store, [this] { load(); });
}

void UserManagementScreen::unlock(Id id) {
    Task(this)
        .failurePrefix("Hesap kilidi açılamadı:\n")
        .run([actor = signedInUser_.username, id] { UserRepository().unlockUser(actor, id); },
             [this] { load(); });
}

} // namespace merovia
