/*
 * Lists the staff of one type and offers to add, edit, activate, deactivate and delete them. Rows
 * are not patched in place: after each successful change load() fetches the list again from
 * AdminRepository. Adding a teacher takes an extra step, fetching a login code to suggest before
 * the form opens. Once a teacher is saved, the code that was really stored is read back and shown.
 */
#include "features/school/presentation/staff_management_screen.h"

#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/school/data/admin_repository.h"
#include "features/school/presentation/staff_form_dialog.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

StaffManagementScreen::StaffManagementScreen(QString staffType, const QString& title)
    : Page(title),
      staffType_(std::move(staffType)),
      list_(new CardList("groups", "Henüz kayıt bulunmuyor.")),
      loadView_(new LoadView(list_, "Kayıtlar yüklenemedi:\n")) {
    // The load view has to be in place before load() at the end of the constructor puts it to use.
    setBody(loadView_);
    setStandingWarning(OfflineSyncQueueService::offlineDeviceNotice("personel değişiklikleri"));
    addButton_ = setFloatingButton(StaffFormDialog::addLabel(staffType_), "person_add", [this] { add(); });
    load();
}

void StaffManagementScreen::load() {
    // Captures a copy of the type instead of the screen, so the query does not depend on this
    // object.
    loadView_->load([staffType = staffType_] { return AdminRepository().getStaff(staffType); },
                    [this](const std::vector<StaffMember>& staff) {
                        list_->setRecords(staff, [this](const StaffMember& member) { return rowOf(member); });
                    });
}

CardRow StaffManagementScreen::rowOf(const StaffMember& member) {
    // The actions hold their own copy of the member, because they run long after the reference
    // passed to rowOf() has ended.
    const auto edit = [this, member] { openForm(member); };
    // Asks for the opposite of the state the row was built with, which matches the menu entry
    // shown. The reload after it builds a row with the other entry.
    const auto toggleActive = [this, member] { setActive(member.id, !member.isActive); };
    return {
        .initials = member.firstName.isEmpty() ? "?" : turkishUpper(member.firstName.left(1)),
        .title = member.fullName(),
        .lines = describe(member),
        .menuTooltip = "Öğretmen işlemleri",
        .menu = {{"Düzenle", "edit", edit},
                 member.isActive ? MenuEntry{"Pasife al", "person_off", toggleActive}
                                 : MenuEntry{"Aktif et", "how_to_reg", toggleActive},
                 {"Kalıcı sil", "delete_forever", [this, member] { confirmDeletion(member); }, true}},
        .onActivate = edit,
    };
}

// Gives the lines under the name. A title "Matematik", a unit "5 / A" and a card make "Matematik •
// 5 / A • Kart tanımlı"; teachers get a second line.
QStringList StaffManagementScreen::describe(const StaffMember& member) const {
    QStringList facts = {member.title, member.assignedUnit};
    // Tells only that a card is assigned; its number stays out of the list.
    if (!member.cardUid.isEmpty())
        facts << "Kart tanımlı";
    QStringList lines = {joinNonBlank(facts, " • ")};
    // A line of its own, so that a long title or unit can never cut the code that the teacher signs in with.
    if (listsTeachers()) {
        lines << joinNonBlank(
            {"Öğretmen kodu: " + member.loginCode.value_or("oluşturuluyor"),
             member.hasPin ? "Uzaktan giriş PIN’i hazır" : "Uzaktan giriş kapalı: PIN belirleyin"},
            " • ");
    }
    // Without a title, unit or card the first line is empty and would leave a gap in the row.
    lines.removeAll("");
    return lines;
}

void StaffManagementScreen::add() {
    // Other staff have no login code, so the form opens at once with an empty member, whose id of
    // 0 marks it as new.
    if (!listsTeachers())
        return openForm({});
    // The form opens only once a code has arrived. If fetching it fails, the user sees the message
    // and no form.
    Task(this)
        .busy(addButton_)
        .failurePrefix("Öğretmen kodu oluşturulamadı: ")
        .run([] { return AdminRepository().nextTeacherLoginCode(); },
             [this](const QString& code) { openForm({.loginCode = code}); });
}

void StaffManagementScreen::openForm(const StaffMember& member) {
    // Whether the member is new must be noted now: the id handed over after saving is a real one
    // in both cases.
    const auto saved = [this, isNew = member.id == 0](Id id) {
        load();
        if (listsTeachers())
            announceLoginCode(id, isNew);
    };
    (new StaffFormDialog(this, staffType_, member, saved))->open();
}

void StaffManagementScreen::announceLoginCode(Id teacherId, bool isNew) {
    // The code is read back, because another form may have taken the suggested one in the meantime.
    const auto readCode = [teacherId] {
        const OptionalText code = AdminRepository().teacherLoginCode(teacherId);
        // Turns a missing code into a failure, so it reaches onFailure below instead of a notice
        // with no code in it.
        if (!code)
            throw StateError("Öğretmen giriş kodu oluşturulamadı.");
        return *code;
    };
    const QString outcome =
        isNew ? "Öğretmen kaydedildi. Giriş kodu: " : "Öğretmen bilgileri güncellendi. Giriş kodu: ";
    Task(this)
        .onFailure([this](const Failure& failure) { StaffFormDialog::showSaveFailure(this, failure); })
        .run(readCode,
             [this, outcome](const QString& code) { showLastingNotice(this, outcome + code, code); });
}

// Needs no confirmation, as the same menu can undo it.
void StaffManagementScreen::setActive(Id id, bool isActive) {
    Task(this).run([id, isActive] { AdminRepository().setStaffActive(id, isActive); }, [this] { load(); });
}

void StaffManagementScreen::confirmDeletion(const StaffMember& member) {
    const Question question = {
        .title = "Öğretmeni kalıcı sil",
        .text = member.fullName() +
                " kaydı kalıcı olarak silinecek. Bu işlem geri alınamaz. Devam etmek istiyor musunuz?",
        .confirmLabel = "Kalıcı sil",
        .isDestructive = true,
    };
    // Only the id is kept for the deletion, which runs from this callback and nowhere else.
    confirm(this, question, [this, id = member.id] { deleteStaff(id); });
}

void StaffManagementScreen::deleteStaff(Id id) {
    Task(this)
        .failurePrefix("Öğretmen silinemedi: ")
        .run([id] { AdminRepository().deleteStaffPermanently(id); },
             [this] {
                 // The list is reloaded only after the deletion succeeded; on failure the row
                 // stays.
                 load();
                 showSuccess(this, "Öğretmen kaydı kalıcı olarak silindi.");
             });
}

} // namespace merovia
