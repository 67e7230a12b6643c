/*
 * Frames the pupil form as a page, saves it and, for a new pupil, leads on to sending the card
 * order through WhatsApp. Control runs from `save` to `showOutcome`, then through `sendOrder` and
 * `confirmOrder` to leaving the page. The steps after a save have their own failure path, since
 * the pupil is stored by then and the message must say so.
 */
#include "features/students/presentation/student_form_screen.h"

#include "base/record_version.h"
#include "core/logging/runtime_log_service.h"
#include "features/cards/services/card_order_dispatch_service.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/students/presentation/student_form_fields.h"
#include "features/students/presentation/student_save_dialogs.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

StudentFormScreen::StudentFormScreen(const std::optional<Student>& student, Callback onSaved)
    : Page(student ? "Öğrenci Düzenle" : "Yeni Öğrenci"),
      isEditing_(student.has_value()),
      onSaved_(std::move(onSaved)),
      fields_(new StudentFormFields(student.value_or(Student()))),
      saveButton_(filledButton("Kaydet", "save", [this] { save(); })) {
    constexpr int width = 1000;
    const QMargins margins(theme::pagePadding, theme::gap, theme::pagePadding, theme::gap);
    saveButton_->setMinimumWidth(180);
    setEdgeToEdgeBody(column(
        {
            grow(scrolling(column({centered(fields_, width), stretch()}), margins)),
            divider(),
            box(centered(row({stretch(), saveButton_}), width), margins),
        },
        0));
}

Task StudentFormScreen::savingTask() {
    // The way back is closed too, so that nobody misses how the save ended.
    return Task(this).busy(saveButton_, "Kaydediliyor...").disables({this});
}

void StudentFormScreen::save() {
    if (!fields_->validate())
        return;
    // The draft is taken once, on the click, so the task works on its own copy of the input.
    savingTask().run([draft = fields_->draft()] { return StudentSaveService::save(draft); },
                     [this](const StudentSaveResult& result) { showOutcome(result); });
}

void StudentFormScreen::showOutcome(const StudentSaveResult& result) {
    // There are three outcomes: no id means that nothing was saved and `failure` is set; an id
    // with a failure means saved, but a later step failed; an id alone is full success.
    if (!result.studentId) {
        // The list then holds the pupil as another window or computer left it, for the form to open again.
        if (result.failure->failure.is<StaleRecordError>())
            onSaved_();
        return showSaveError(this, *result.failure);
    }

    // Called before any further dialog, so the caller hears of the saved pupil however the card
    // order ends.
    onSaved_();
    // On an offline management PC the card is ordered by the call computer, once the pupil reaches it.
    const bool ordersHere = !isEditing_ && !OfflineSyncQueueService::isOfflineManagementDevice();
    // The id is copied because `goOn` may run after a dialog closes, when `result` is gone.
    const auto goOn = [this, ordersHere, studentId = *result.studentId] {
        ordersHere ? sendOrder(studentId) : leave();
    };
    if (!result.failure)
        return goOn();
    showSavedWithFailure(this,
                         "Öğrenci kaydedildi; ancak kaydın ardından bir adım tamamlanamadı:\n" +
                             result.failure->failure.message(),
                         result.failure->logPath, goOn);
}

void StudentFormScreen::sendOrder(Id studentId) {
    dispatchTask(studentId).run(
        [studentId] { return CardOrderDispatchService::openWhatsAppForLatestStudentOrder(studentId); },
        [this, studentId](const CardOrderDispatchResult& order) {
            // Opening WhatsApp doesn't prove that the message went out, so the user is asked. On
            // "no" the page closes and the order stays unconfirmed.
            confirmOrderSent(this, order.recipient, [this, studentId, orderId = order.orderId](bool isSent) {
                isSent ? confirmOrder(studentId, orderId) : leave();
            });
        });
}

void StudentFormScreen::confirmOrder(Id studentId, Id orderId) {
    dispatchTask(studentId).run([orderId] { CardOrderDispatchService::confirmSent(orderId, "WHATSAPP"); },
                                [this] { leave(); });
}

Task StudentFormScreen::dispatchTask(Id studentId) {
    const QString details =
        QString("Ogrenci=%1; SiparisOlustu=true; WhatsAppAcildiVeyaOnaylandi=false").arg(studentId);
    // The failure is logged first, so that the dialog can name the log. This inner task comes from
    // `savingTask`, not `dispatchTask`; otherwise a failure to write the log would lead back into
    // this same handler.
    return savingTask().onFailure([this, details](const Failure& failure) {
        const QString message =
            "Öğrenci kaydedildi ve kart siparişi oluşturuldu; ancak WhatsApp gönderim adımı tamamlanamadı. Kart Satış Merkezi’nden yeniden gönderebilirsiniz.";
        savingTask().run(
            [failure, details] {
                return RuntimeLogService::writeError("KART_SIPARIS_GONDERIMI", failure, details);
            },
            [this, text = message + "\n\n" + failure.message()](const OptionalText& logPath) {
                showSavedWithFailure(this, text, logPath, [this] { leave(); });
            });
    });
}

} // namespace merovia
