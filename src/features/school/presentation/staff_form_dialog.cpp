/*
 * Builds the form for adding or editing staff, checks what was typed and stores it through
 * AdminRepository. The constructor fills the fields from the given member. save() gathers them
 * into a draft, adds the id and login code kept in stored_, and hands the draft to a Task. On
 * success the dialog finishes and then passes the id to the caller's callback; on failure the
 * callback is not run. The two helpers in the unnamed namespace serve teachers only.
 */
#include "features/school/presentation/staff_form_dialog.h"

#include "features/school/data/admin_repository.h"
#include "features/school/presentation/field_checks.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

/// Shows the code with which a teacher signs in, to be read out or copied.
class TeacherCodePanel : public Card {
public:
    explicit TeacherCodePanel(const QString& code) : Card(contentOf(this, code), theme::gap) {
        colored(theme::page);
    }

private:
    // Static, since it runs before the card exists: the panel is only remembered for the copy button.
    static QBoxLayout* contentOf(QWidget* panel, const QString& code) {
        Label* value = text(code, TextStyle::Headline)->colored(theme::primary);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const auto copy = [panel, code] { copyToClipboard(panel, code, "Öğretmen kodu kopyalandı."); };
        // An empty code leaves the copy button out, since there would be nothing to copy.
        return row({
            grow(headingRow(
                {"badge", "Öğretmen giriş kodu", "Sistem tarafından otomatik ve benzersiz oluşturulur."})),
            value,
            code.isEmpty() ? nullptr : iconButton("Öğretmen kodunu kopyala", "content_copy", copy),
        });
    }
};

// The wording goes by whether the record is new, but the check goes by whether a PIN is already
// stored.
TextField* teacherPinField(const StaffMember& teacher) {
    const bool isNew = teacher.id == 0;
    return pinField({
        .label = isNew ? "4 haneli uzaktan giriş PIN’i" : "Yeni uzaktan giriş PIN’i",
        .help =
            isNew ? "Öğretmen bu PIN ve öğretmen koduyla giriş yapar." : "Değiştirmeyecekseniz boş bırakın.",
        .icon = "lock",
        .check =
            [hasPin = teacher.hasPin](const QString& pin) {
                // With a stored PIN an empty field passes, and save() then sends an empty PIN.
                // Anything typed goes through checkTeacherPin, and so does an empty field when no
                // PIN is stored yet.
                return hasPin && pin.isEmpty() ? std::nullopt : checkTeacherPin(pin);
            },
    });
}

} // namespace

StaffFormDialog::StaffFormDialog(QWidget* owner, const QString& staffType, const StaffMember& member,
                                 std::function<void(Id)> onSaved)
    : Dialog(owner, member.id ? "Kaydı Düzenle" : addLabel(staffType), 680),
      staffType_(staffType),
      stored_(member),
      onSaved_(std::move(onSaved)) {
    // Decides the labels, the code panel and the PIN field. Other staff get null in place of the
    // last two.
    const bool isTeacher = staffType == StaffTypes::teacher;
    firstName_ = new TextField({.label = "Ad", .value = member.firstName, .check = requiredField()});
    lastName_ = new TextField({.label = "Soyad", .value = member.lastName, .check = requiredField()});
    title_ = new TextField({.label = isTeacher ? "Branş / unvan" : "Görev / unvan", .value = member.title});
    unit_ = new TextField({.label = "Sorumlu sınıf / görev birimi", .value = member.assignedUnit});
    phone_ = new TextField({.label = "Telefon", .value = member.phone, .icon = "call"});
    email_ = new TextField({.label = "E-posta", .value = member.email, .icon = "mail"});
    card_ = new TextField({.label = "Kart UID",
                           .value = member.cardUid,
                           .help = "Aynı kart başka bir personelde kullanılamaz.",
                           .icon = "credit_card",
                           .secrecy = Secrecy::Hidden,
                           // A card reader ends its number with Enter, which must not save the form.
                           .onSubmit = [this] { focusNextChild(); }});
    // save() tests this pointer, so it has to be null and not left unset for other staff.
    teacherPin_ = isTeacher ? teacherPinField(member) : nullptr;
    active_ = new Toggle({.label = "Aktif", .value = member.isActive});
    setContent({
        isTeacher ? new TeacherCodePanel(member.loginCode.value_or("")) : nullptr,
        evenRow({firstName_, lastName_}),
        evenRow({title_, unit_}),
        evenRow({phone_, email_}),
        evenRow({card_, teacherPin_}),
        active_,
    });
    addCancelButton();
    saveButton_ = addDefaultButton("Kaydet", "save", [this] { save(); });
}

QString StaffFormDialog::addLabel(const QString& staffType) {
    return staffType == StaffTypes::teacher ? "Öğretmen Ekle" : "Görevli Ekle";
}

void StaffFormDialog::showSaveFailure(QWidget* owner, const Failure& failure) {
    showFailure(owner, "Kayıt yapılamadı. Kart başka bir kişide olabilir.\n" + failure.message());
}

// Sends nothing while a field fails its check, so the errors can be corrected in the open form.
void StaffFormDialog::save() {
    if (!validateFields(this))
        return;
    // The values are copied out of the fields here, so the work given to run() touches no widget.
    // The login code comes from stored_ because no field edits it; for a new teacher it is the
    // suggested one, and a missing code is sent as empty text.
    const StaffDraft draft = {
        .id = stored_.id,
        .staffType = staffType_,
        .firstName = firstName_->value(),
        .lastName = lastName_->value(),
        .title = title_->value(),
        .phone = phone_->value(),
        .email = email_->value(),
        .cardUid = card_->value(),
        .assignedUnit = unit_->value(),
        .isActive = active_->isChecked(),
        .pin = teacherPin_ ? teacherPin_->value() : QString(),
        .teacherLoginCode = stored_.loginCode.value_or(""),
    };
    Task(this)
        .busy(saveButton_)
        .onFailure([this](const Failure& failure) {
            // A duplicate is marked on the card field as well, to show where to correct it. The
            // general message follows for every kind of failure.
            if (failure.is<DuplicateError>())
                card_->setError(failure.message());
            showSaveFailure(this, failure);
        })
        .run([draft] { return AdminRepository().saveStaff(draft); },
             [this](Id id) {
                 // The callback comes after finish(), so the form is done before the owner reloads
                 // its list or shows a notice. For a new member this id is the first one known, as
                 // the draft went out with 0.
                 finish();
                 onSaved_(id);
             });
}

} // namespace merovia
