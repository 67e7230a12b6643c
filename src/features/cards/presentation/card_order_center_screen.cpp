#include "features/cards/presentation/card_order_center_screen.h"

#include "base/files.h"
#include "features/cards/data/card_order_repository.h"
#include "features/cards/presentation/card_order_dialog.h"
#include "features/cards/presentation/replacement_order_dialog.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

constexpr int statusFilterWidth = 220;

struct OrderBook {
    CardOrderSummary summary;
    std::vector<CardOrder> orders;

    static OrderBook load() {
        return {CardOrderRepository().getSummary(), CardOrderRepository().getOrders()};
    }
};

Vocabulary statusChoices() {
    Vocabulary choices = CardOrderStatuses::all();
    choices.insert(choices.begin(), {"", "Tüm siparişler"});
    return choices;
}

QLayout* summaryChips(const CardOrderSummary& summary) {
    return wrap({
        new Chip({QString("%1 açık sipariş").arg(summary.total), theme::primary, "receipt_long"}),
        new Chip({QString("%1 satıcıya gönderilmedi").arg(summary.dispatchPending), theme::danger, "outbox"}),
        new Chip({QString("%1 ödeme bekliyor").arg(summary.paymentWaiting), theme::warning, "schedule"}),
        new Chip({QString("%1 üretimde").arg(summary.production), theme::violet, "precision_manufacturing"}),
        new Chip({QString("%1 kargoda").arg(summary.shipping), theme::teal, "local_shipping"}),
        new Chip({money(summary.paidTotalCents) + " tahsilat", theme::success, "payments"}),
    });
}

QString typeIcon(const QString& type) {
    static const QHash<QString, QString> icons = {
        {CardOrderTypes::lost, "search_off"},
        {CardOrderTypes::damaged, "broken_image"},
        {CardOrderTypes::spare, "content_copy"},
    };
    return icons.value(type, "badge");
}

QColor statusColor(const QString& status) {
    using namespace CardOrderStatuses;
    static const QHash<QString, QColor> colors = {
        {awaitingPayment, theme::warning}, {paymentReceived, theme::violet}, {inProduction, theme::violet},
        {printed, theme::violet},          {uidAssigned, theme::violet},     {shipped, theme::teal},
        {delivered, theme::success},       {active, theme::success},         {cancelled, theme::muted},
    };
    return colors.value(status, theme::primary);
}

QStringList linesOf(const CardOrder& order) {
    const CardOrderProgress& progress = order.progress;
    const QStringList state = {order.student.className(), CardOrderStatuses::label(progress.status),
                               PaymentStatuses::label(progress.paymentStatus),
                               money(progress.salePriceCents)};
    const QString dispatch = order.isSent ? "Gönderildi: " + (order.sentAt ? order.sentAt->toDisplay() : "-")
                                          : "Satıcıya gönderim bekliyor";
    return {order.heading(), state.join(" • "), dispatch};
}

} // namespace

CardOrderCenterScreen::CardOrderCenterScreen()
    : Page("Kart Satış Merkezi"),
      vendor_(this, [this] { load(); }),
      summary_(new Slot),
      search_(new TextField({.label = "Sipariş ara",
                             .hint = "Öğrenci, okul no, sipariş, UID veya kargo",
                             .onSubmit = [this] { applyFilter(); }})),
      status_(new ChoiceField({.label = "Durum",
                               .choices = statusChoices(),
                               .onChange = [this](const QString&) { applyFilter(); }})),
      list_(new CardList("credit_card_off", "Filtreye uygun kart siparişi bulunmuyor.")),
      loadView_(new LoadView(list_, "Siparişler yüklenemedi:\n")),
      exportButton_(iconButton("CSV dışa aktar", "file_download", [this] { exportCsv(); })) {
    addTitleAction(
        iconButton("Okul sipariş bilgileri", "contact_mail", [this] { vendor_.editSchoolProfile(); }));
    addTitleAction(exportButton_);
    addTitleAction(iconButton("Yenile", "refresh", [this] { load(); }));

    summary_->setContent(summaryChips({}));
    Button* searchButton = iconButton("Ara", "search", [this] { applyFilter(); });
    status_->setFixedWidth(statusFilterWidth);
    setBody(column(
        {summary_, row({grow(search_), aligned(searchButton, Qt::AlignBottom), status_}), grow(loadView_)}));
    setStandingWarning(OfflineSyncQueueService::offlineDeviceNotice("kart siparişi değişiklikleri"));
    replacementButton_ =
        setFloatingButton("Kayıp / Hasarlı / Ek Kart", "add_card", [this] { orderReplacement(); });
    applyFilter();
}

CardOrderFilter CardOrderCenterScreen::enteredFilter() const {
    return CardOrderFilter(search_->value(), status_->value());
}

void CardOrderCenterScreen::applyFilter() {
    filter_ = enteredFilter();
    list_->setFilter([this](size_t index) { return filter_.matches(orders_[index]); });
    fetchOrders();
}

void CardOrderCenterScreen::load() {
    loadView_->showLoading();
    fetchOrders();
}

void CardOrderCenterScreen::fetchOrders() {
    loadView_->refresh(OrderBook::load, [this, filter = enteredFilter()](OrderBook book) {
        summary_->setContent(summaryChips(book.summary));
        orders_ = std::move(book.orders);
        filter_ = filter;
        list_->setRecords(orders_, [this](const CardOrder& order) { return rowOf(order); });
    });
}

CardRow CardOrderCenterScreen::rowOf(const CardOrder& order) {
    const Id id = order.id;
    const QColor color = statusColor(order.progress.status);
    const auto open = [this, id] { openOrder(id); };
    return {
        .icon = typeIcon(order.orderType),
        .color = color,
        .title = order.student.name,
        .chips = {{CardOrderStatuses::label(order.progress.status), color}},
        .lines = linesOf(order),
        .menuTooltip = "Sipariş işlemleri",
        .menu = {{"Siparişi aç", "edit", open},
                 {"WhatsApp Web ile gönder", "chat", [this, id] { vendor_.sendByWhatsApp(id); }},
                 {"E-posta ile gönder", "mail", [this, id] { vendor_.sendByEmail(id); }},
                 {"Sipariş metnini kopyala", "content_copy", [this, id] { vendor_.copyText(id); }}},
        .onActivate = open,
        .isDimmed = order.progress.status == CardOrderStatuses::cancelled,
    };
}

void CardOrderCenterScreen::openOrder(Id orderId) {
    if (const auto order = std::ranges::find(orders_, orderId, &CardOrder::id); order != orders_.end())
        (new CardOrderDialog(this, *order, [this] { load(); }))->open();
}

void CardOrderCenterScreen::orderReplacement() {
    Task(this)
        .busy(replacementButton_)
        .failurePrefix("Yenileme siparişi açılamadı:\n")
        .run([] { return CardOrderRepository().getActiveStudents(); },
             [this](const std::vector<CardHolder>& students) { chooseReplacement(students); });
}

void CardOrderCenterScreen::chooseReplacement(const std::vector<CardHolder>& students) {
    if (students.empty())
        return showNotice(this, "Aktif öğrenci bulunamadı.");
    const auto created = [this](Id orderId) {
        load();
        vendor_.sendByWhatsApp(orderId);
    };
    (new ReplacementOrderDialog(this, students, created))->open();
}

void CardOrderCenterScreen::exportCsv() {
    Task(this)
        .busy(exportButton_)
        .failurePrefix("CSV oluşturulamadı:\n")
        .run([filter = enteredFilter()] { return displayPath(CardOrderRepository().exportCsv(filter)); },
             [this](const QString& path) { showLastingNotice(this, "CSV oluşturuldu:\n" + path, path); });
}

} // namespace merovia
