/*
 * Edits the school's four contact details and saves them through CardOrderDispatchService. A
 * banner above the fields names the vendor's phone number, or warns that none is set. The form
 * checks that the fields are filled and the e-mail is valid, but the format of the phone number is
 * judged only while saving, so that error comes back as a failure of the task. After a successful
 * save the dialog closes and calls onSaved_, which may carry on an order that was waiting for
 * these details.
 */
#include "features/cards/presentation/school_order_profile_dialog.h"

#include "features/cards/data/card_vendor.h"
#include "features/cards/services/card_order_dispatch_service.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

// A missing vendor number changes only the banner: the warning names the file where the number
// belongs, and the school's own details can still be edited and saved.
Banner* introduction(const OptionalText& vendorNumber) {
    if (!vendorNumber) {
        const QString warning =
            "Bu bilgiler WhatsApp ve e-posta sipariş metnine otomatik eklenir. Satıcı telefonu %1 dosyasında henüz tanımlı değil.";
        return new Banner(warning.arg(CardVendor::fileName), Banner::Tone::Warning);
    }
    const QString hint =
        "Bu bilgiler WhatsApp ve e-posta sipariş metnine otomatik eklenir. Satıcı telefonu sabit olarak %1 kullanılır.";
    return new Banner(hint.arg(*vendorNumber));
}

// A field check returns nothing when the input is fine and the error text when it is not.
OptionalText checkEmail(const QString& email) {
    return SchoolOrderProfile::isValidEmail(email) ? OptionalText() : "Geçerli bir e-posta girin.";
}

} // namespace

// The profile may be incomplete, since VendorActions opens this dialog in just that case; the
// missing parts are then caught by the field checks on saving.
SchoolOrderProfileDialog::SchoolOrderProfileDialog(QWidget* owner, const SchoolOrderProfile& profile,
                                                   const OptionalText& vendorNumber, Callback onSaved)
    : Dialog(owner, "Okul Kart Sipariş Bilgileri", 560), onSaved_(std::move(onSaved)) {
    schoolName_ = new TextField({.label = "Okul adı",
                                 .value = profile.schoolName,
                                 .icon = "school",
                                 .check = required("Okul adı zorunludur.")});
    contactName_ = new TextField({.label = "Sipariş yetkilisi",
                                  .value = profile.contactName,
                                  .icon = "person",
                                  .check = required("Yetkili adı zorunludur.")});
    email_ = new TextField(
        {.label = "Okul e-posta adresi", .value = profile.email, .icon = "mail", .check = checkEmail});
    // The check asks only that something is entered. Which spellings are accepted is decided on
    // saving, and a refusal is shown at this field by save().
    phone_ = new TextField({.label = "Okul telefonu",
                            .value = profile.phone,
                            .help = "5XXXXXXXXX, 05XXXXXXXXX veya +905XXXXXXXXX biçiminde yazabilirsiniz.",
                            .icon = "call",
                            .check = required("Telefon zorunludur.")});
    setContent({introduction(vendorNumber), schoolName_, contactName_, email_, phone_});
    addCancelButton();
    saveButton_ = addDefaultButton("Kaydet", "save", [this] { save(); });
}

void SchoolOrderProfileDialog::save() {
    if (!validateFields(this))
        return;
    // The values are matched to the profile's members by position. All four are text, so a swapped
    // pair would still compile.
    const SchoolOrderProfile profile = {schoolName_->value(), contactName_->value(), email_->value(),
                                        phone_->value()};
    Task(this)
        .busy(saveButton_)
        .onFailure([this](const Failure& failure) {
            // The other three fields have passed their checks.
            if (failure.is<FormatError>())
                phone_->setError(failure.message());
            // Runs for every failure, so a refused phone number gives both a marked field and a
            // message. The dialog stays open for another try.
            showFailure(this, "Okul bilgileri kaydedilemedi:\n" + failure.message());
        })
        .run([profile] { return CardOrderDispatchService::saveSchoolProfile(profile); },
             [this](const SchoolOrderProfile& stored) {
                 // Shows the phone number as the save returned it, not as it was typed, so the
                 // user sees the stored form.
                 showSuccess(this, "Okul sipariş bilgileri kaydedildi. Telefon: " + stored.phone);
                 finish();
                 // Comes last, so that a waiting step starts only once the details are stored and
                 // this dialog is closed.
                 onSaved_();
             });
}

} // namespace merovia
