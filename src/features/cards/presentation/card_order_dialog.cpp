/*
 * Shows one existing order as a prefilled form and writes the edits back through
 * CardOrderRepository. The form is filled at once, while the event history is fetched by a task of
 * its own and lands in a slot that shows a spinner until then. Saving goes from validation to a
 * copy of the fields, then to a task that stores the copy, and at last to closing the dialog and
 * calling onSaved_. When storing fails, the dialog stays open with everything the user typed.
 */
#include "features/cards/presentation/card_order_dialog.h"

#include "core/logging/sensitive_data_sanitizer.h"
#include "features/cards/data/card_order_repository.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

// The caption joins the time and the details with a line break. An event without a time passes an
// empty string instead, so the optional is never read while empty.
QBoxLayout* entryOf(const CardOrderEvent& event) {
    QBoxLayout* texts = column(
        {
            text(event.type, TextStyle::Label),
            text(joinNonBlank({event.createdAt ? event.createdAt->toDisplay() : "", event.details}, "\n"),
                 TextStyle::Caption),
        },
        2);
    return row({aligned(new IconView("history", theme::muted), Qt::AlignTop), grow(texts)});
}

QBoxLayout* entriesOf(const std::vector<CardOrderEvent>& events) {
    // No events gives a sentence in place of an empty column. historyOf() relies on this when it
    // passes an empty list after a failure.
    if (events.empty())
        return column({text("Geçmiş kaydı bulunmuyor.", TextStyle::Muted)});
    Items entries;
    for (const CardOrderEvent& event : events)
        entries.push_back(entryOf(event));
    return column(entries);
}

/// The order's events, which arrive a moment after the dialog has opened.
Slot* historyOf(Id orderId) {
    // The slot is returned while it still shows the spinner, so the dialog can be laid out without
    // waiting. The task swaps the content later, through the same pointer.
    auto* history = new Slot;
    history->setContent(aligned(new Spinner(24), Qt::AlignCenter));
    Task(history)
        .logAs("ASYNC")
        .onFailure([history](const Failure& failure) {
            // Replaces the spinner before the message appears; otherwise it would go on turning
            // after the load has ended.
            history->setContent(entriesOf({}));
            showFailure(history, failure.message());
        })
        .run(
            [orderId] { return CardOrderRepository().getOrderEvents(orderId); },
            [history](const std::vector<CardOrderEvent>& events) { history->setContent(entriesOf(events)); });
    return history;
}

} // namespace

// The order is read only while the constructor runs. What save() needs later, the two ids and the
// callback, is kept in members, because the caller's order may be gone by the time the user
// presses the button.
CardOrderDialog::CardOrderDialog(QWidget* owner, const CardOrder& order, Callback onSaved)
    : Dialog(owner, order.student.name + " • Kart Siparişi", 680),
      orderId_(order.id),
      studentId_(order.student.id),
      onSaved_(std::move(onSaved)) {
    const CardOrderProgress& stored = order.progress;
    status_ = new ChoiceField(
        {.label = "Üretim durumu", .choices = CardOrderStatuses::all(), .value = stored.status});
    paymentStatus_ = new ChoiceField(
        {.label = "Ödeme durumu", .choices = PaymentStatuses::all(), .value = stored.paymentStatus});
    price_ = moneyField({.label = "Satış fiyatı", .value = moneyInput(stored.salePriceCents)});
    // An order without a stored payment method opens with cash chosen, so entered() has a method
    // to return even if the user leaves this field alone.
    paymentMethod_ = new ChoiceField({.label = "Ödeme yöntemi",
                                      .choices = CardPaymentMethods::all(),
                                      .value = stored.paymentMethod.value_or(CardPaymentMethods::cash)});
    serial_ = new TextField({.label = "Kart seri numarası",
                             .value = stored.cardSerialNo.value_or(""),
                             .icon = "tag",
                             .secrecy = Secrecy::Hidden});
    // Unlike the other fields, which start from the stored progress, this one asks the order
    // itself for the card number it knows.
    uid_ = new TextField({.label = "Kart UID",
                          .value = order.knownCardUid(),
                          .icon = "contactless",
                          .secrecy = Secrecy::Hidden,
                          // A card reader ends its number with Enter, which must not save the form.
                          .onSubmit = [this] { focusNextChild(); }});
    shippingCompany_ =
        new TextField({.label = "Kargo firması", .value = stored.shippingCompany.value_or("")});
    trackingNo_ = new TextField({.label = "Kargo takip numarası", .value = stored.trackingNo.value_or("")});
    note_ = new TextArea({.label = "Sipariş notu", .value = stored.note.value_or(""), .lines = 2});
    setContent({
        new SelectableText(order.heading(), TextStyle::Strong),
        evenRow({status_, paymentStatus_}),
        evenRow({price_, paymentMethod_}),
        evenRow({serial_, uid_}),
        evenRow({shippingCompany_, trackingNo_}),
        note_,
        text("Sipariş Geçmişi", TextStyle::Title),
        historyOf(order.id),
    });
    addCancelButton();
    saveButton_ = addDefaultButton("Kaydet", "save", [this] { save(); });
}

// Called by save() once the field checks have passed. The price makes a round trip: the
// constructor turns the stored cents into input text with moneyInput, and parseMoney turns the
// text back into cents here.
CardOrderProgress CardOrderDialog::entered() const {
    return {
        .status = status_->value(),
        .paymentStatus = paymentStatus_->value(),
        .salePriceCents = parseMoney(price_->value()),
        .paymentMethod = paymentMethod_->value(),
        .cardSerialNo = serial_->value(),
        .cardUid = uid_->value(),
        .shippingCompany = shippingCompany_->value(),
        .trackingNo = trackingNo_->value(),
        .note = note_->value(),
    };
}

void CardOrderDialog::save() {
    if (!validateFields(this))
        return;
    // entered() runs here, as the lambda is created, and not when the task calls it. The lambda
    // thus holds plain copies and touches no widget, which matters because Qt widgets may be used
    // only on the GUI thread.
    const auto store = [orderId = orderId_, studentId = studentId_, progress = entered()] {
        CardOrderRepository().updateOrder(orderId, studentId, progress);
    };
    Task(this)
        .busy(saveButton_, "Kaydediliyor...")
        .onFailure([this](const Failure& failure) {
            // The values being stored include the serial number and UID, which the form itself
            // hides, so the failure text passes through the sanitizer before it is shown.
            showFailure(this,
                        "Sipariş kaydedilemedi:\n" + SensitiveDataSanitizer::sanitize(failure.message()));
        })
        .run(store, [this] {
            // Reached only after a successful store: the dialog closes first, then the owner hears
            // of the change.
            finish();
            onSaved_();
        });
}

} // namespace merovia
