/*
 * Creates a replacement order for a pupil picked from a list that the caller supplies.
 * createOrder() checks the fields, copies them into a request and has a task pass it to
 * CardOrderRepository. On success the dialog closes and hands the new order's id to onCreated_; on
 * failure it stays open.
 */
#include "features/cards/presentation/replacement_order_dialog.h"

#include "features/cards/data/card_order_repository.h"
#include "ui/kit.h"

#include <QLineEdit>

namespace merovia {

using namespace ui;

namespace {

// Each choice is keyed by the pupil's id as text, and createOrder() turns the key back into a
// number: id 42 becomes "42" and then 42 again. Two pupils with the same label therefore stay
// distinct.
LookupField* studentField(const std::vector<CardHolder>& students) {
    Vocabulary choices;
    for (const CardHolder& student : students) {
        // The three values go into one arg() call, which fills all places in a single pass, so a
        // "%2" inside a name would stay as it is.
        const QString label = QString("%1 • No: %2 • %3")
                                  .arg(student.name, student.schoolNo.value_or("-"), student.className("/"));
        choices.push_back({QString::number(student.id), label});
    }
    // The first pupil is preselected through front(), which is undefined on an empty list; hence
    // the constructor's demand for at least one pupil.
    auto* field = new LookupField({.label = "Öğrenci",
                                   .choices = choices,
                                   .value = choices.front().key,
                                   .check = required("Listeden bir öğrenci seçin.")});
    field->lineEdit()->selectAll(); // so that typing starts a search
    return field;
}

} // namespace

ReplacementOrderDialog::ReplacementOrderDialog(QWidget* owner, const std::vector<CardHolder>& students,
                                               std::function<void(Id)> onCreated)
    : Dialog(owner, "Yeni Kart Yenileme Siparişi", 560),
      onCreated_(std::move(onCreated)),
      student_(studentField(students)),
      type_(new ChoiceField({.label = "Sipariş türü",
                             .choices = CardOrderTypes::replacements(),
                             .value = CardOrderTypes::lost})),
      price_(moneyField({.label = "Satış fiyatı"})),
      note_(new TextArea({.label = "Sipariş notu"})) {
    setContent({student_, evenRow({type_, price_}), note_});
    addCancelButton();
    createButton_ = addDefaultButton("Siparişi Oluştur", "add_card", [this] { createOrder(); });
}

void ReplacementOrderDialog::createOrder() {
    if (!validateFields(this))
        return;
    // The required check has already stopped an empty pupil field, which toLongLong() would turn
    // into 0. The task captures this request by value and so reads no widgets.
    const ReplacementRequest request = {
        .studentId = student_->value().toLongLong(),
        .orderType = type_->value(),
        .salePriceCents = parseMoney(price_->value()),
        .note = note_->value(),
    };
    Task(this)
        .busy(createButton_, "Oluşturuluyor...")
        .failurePrefix("Sipariş oluşturulamadı:\n")
        .run([request] { return CardOrderRepository().createReplacementOrder(request); },
             [this](Id orderId) {
                 finish();
                 onCreated_(orderId);
             });
}

} // namespace merovia
