/*
 * Edits a copy of the notification settings, which reaches the caller only through the save
 * button; cancelling drops it. The switches and time rows write straight into draft_ through
 * references, then call showDraft(), which brings the summary, the warning and the save button
 * into line with it.
 */
#include "features/remote/presentation/notification_settings_dialog.h"

#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

// The value is the plain number and the label the padded one: 7 is stored as "7" and shown as
// "07". The preselected value must therefore be written without padding too.
ChoiceField* numberField(const QString& label, int count, int value) {
    Vocabulary numbers;
    for (int number = 0; number < count; ++number)
        numbers.push_back({QString::number(number), QString::asprintf("%02d", number)});
    return new ChoiceField({.label = label, .choices = numbers, .value = QString::number(value)});
}

// Splits the minute of the day for the two fields and joins it again: 510 shows as 08 and 30, and
// comes back as 8 * 60 + 30.
void pickTime(QWidget* owner, const QString& title, int minuteOfDay, std::function<void(int)> onPicked) {
    auto* dialog = new Dialog(owner, title, 340);
    ChoiceField* hour = numberField("Saat", 24, minuteOfDay / 60);
    ChoiceField* minute = numberField("Dakika", 60, minuteOfDay % 60);
    dialog->setContent({evenRow({hour, minute})});
    dialog->addCancelButton();
    dialog->addDefaultButton("Tamam", {}, [dialog, hour, minute, onPicked = std::move(onPicked)] {
        dialog->finish();
        onPicked(hour->value().toInt() * 60 + minute->value().toInt());
    });
    dialog->open();
}

} // namespace

NotificationSettingsDialog::NotificationSettingsDialog(
    QWidget* owner, const CallNotificationSettings& settings,
    std::function<void(const CallNotificationSettings&)> onSave)
    : Dialog(owner, "Çağrı bildirimleri"), draft_(settings), problem_(new Banner) {
    enabled_ = switchFor("Bildirimleri aç", draft_.enabled);
    details_ = box(column({
        timeRow("Başlangıç saati", "schedule", draft_.startMinutes),
        timeRow("Bitiş saati", "update", draft_.endMinutes),
        problem_,
        divider(),
        switchFor("Ses", draft_.sound),
        switchFor("Titreşim", draft_.vibration),
    }));
    // The main switch stays outside the box that showDraft() disables; inside it, it could not be
    // turned on again.
    setContent({enabled_, divider(), details_});
    addCancelButton();
    saveButton_ = addDefaultButton("Kaydet", "save", [this, onSave = std::move(onSave)] {
        // draft_ is read after finish(), so the dialog has to outlive that call.
        finish();
        onSave(draft_);
    });
    // This has to come last, since showDraft() uses the switch, the box and the save button
    // created above.
    showDraft();
}

// The click handlers keep the reference to `minuteOfDay` long after this returns, so it must be a
// field of draft_, never a local variable. The picker also opens with the value of that moment,
// not the one from the start.
QWidget* NotificationSettingsDialog::timeRow(const QString& label, const QString& icon, int& minuteOfDay) {
    Button* time = outlinedButton(formatMinutes(minuteOfDay), {}, {});
    time->setAccessibleName(label);
    const auto take = [this, time, &minuteOfDay](int picked) {
        minuteOfDay = picked;
        time->setText(formatMinutes(picked));
        showDraft();
    };
    connect(time, &QAbstractButton::clicked, this,
            [this, label, &minuteOfDay, take] { pickTime(this, label, minuteOfDay, take); });
    return box(row({new IconView(icon, theme::muted), grow(text(label)), time}));
}

// As in timeRow(), `value` must live as long as the dialog.
Toggle* NotificationSettingsDialog::switchFor(const QString& label, bool& value) {
    const auto take = [this, &value](bool isOn) {
        value = isOn;
        showDraft();
    };
    return new Toggle({.label = label, .value = value, .onChange = take});
}

void NotificationSettingsDialog::showDraft() {
    enabled_->setHelp(
        QString("Saat: %1–%2").arg(formatMinutes(draft_.startMinutes), formatMinutes(draft_.endMinutes)));
    details_->setEnabled(draft_.enabled);
    // Equal hours are refused as well: from 480 to 480 no minute would be included.
    problem_->setMessage(draft_.hasValidWindow() ? "" : "Bitiş saati başlangıç saatinden sonra olmalıdır.",
                         Banner::Tone::Danger);
    saveButton_->setEnabled(draft_.hasValidWindow());
}

} // namespace merovia
