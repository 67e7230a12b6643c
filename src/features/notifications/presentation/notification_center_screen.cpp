/*
 * Shows the notification settings, the counts per status and the queued items on one page, and
 * lets the user filter the queue, queue an item again or cancel it. What the page shows passes
 * through load, which reads one Outbox for the chosen status and hands its parts to the settings
 * card, the summary and the list. Changing the filter, pressing refresh, queueing a test and
 * changing an item all end in load, so no widget is updated on its own.
 */
#include "features/notifications/presentation/notification_center_screen.h"

#include "features/notifications/data/notification_repository.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

constexpr int filterWidth = 200;

struct Outbox {
    NotificationSettings settings;
    NotificationSummary summary;
    std::vector<NotificationItem> items;
};

// Gathers all that one load shows. The status narrows only the items, while the summary still
// counts the whole outbox.
Outbox readOutbox(const OptionalText& status) {
    const NotificationRepository repository;
    return {repository.getSettings(), repository.getSummary(), repository.getItems(status)};
}

Vocabulary filterChoices() {
    // A copy, because the vocabulary is shared and must not gain the extra choice. The empty key
    // of that choice becomes null in load, which getItems takes as no filter.
    Vocabulary choices = NotificationStatuses::all();
    choices.insert(choices.begin(), {"", "Tümü"});
    return choices;
}

QColor statusColor(const QString& status) {
    if (status == NotificationStatuses::waiting)
        return theme::warning;
    if (status == NotificationStatuses::failed)
        return theme::danger;
    // Cancelled items and any status not known here share the muted colour.
    return status == NotificationStatuses::sent ? theme::success : theme::muted;
}

QString channelIcon(const QString& channel) {
    if (channel == NotificationChannels::email)
        return "mail";
    // A channel that is neither of the two single ones, such as emailAndWhatsApp, gets the general
    // icon.
    return channel == NotificationChannels::whatsApp ? "chat" : "notifications";
}

QLayout* summaryRow(const NotificationSummary& summary) {
    using namespace NotificationStatuses;
    return wrap({
        new Chip({QString("%1 bekliyor").arg(summary.waiting), statusColor(waiting), "schedule"}),
        new Chip({QString("%1 başarısız").arg(summary.failed), statusColor(failed), "error_outline"}),
        new Chip({QString("%1 gönderildi").arg(summary.sent), statusColor(sent), "check"}),
        new Chip({QString("%1 iptal").arg(summary.cancelled), statusColor(cancelled), "block"}),
    });
}

Card* deliveryNote() {
    return section(
        {"outbox", "Gönderim kuyruğu hazır",
         "Bu sürümde ayarlar, bekleyen kayıtlar, test kuyruğu ve yeniden deneme yönetilir. Gerçek SMTP ve WhatsApp API göndericisi sonraki güvenli bağlantı paketinde açılacaktır."},
        {});
}

} // namespace

// The callbacks given to the widgets capture this and call load, which uses loadView_. That member
// is set only in the body, so none of them may fire before then.
NotificationCenterScreen::NotificationCenterScreen()
    : Page("Bildirim Merkezi"),
      settings_(new NotificationSettingsCard([this] { load(); })),
      summary_(new Slot),
      filter_(new ChoiceField({.label = "Kuyruk durumu",
                               .choices = filterChoices(),
                               .onChange = [this](const QString&) { load(); }})),
      list_(new CardList("notifications_none", "Kuyrukta kayıt bulunmuyor.")) {
    filter_->setFixedWidth(filterWidth);
    list_->fitToRows();
    QBoxLayout* queueBar = row({
        grow(column({stretch(), summary_, space(theme::smallGap)}, 0)),
        filter_,
        aligned(outlinedButton("Yenile", "refresh", [this] { load(); }), Qt::AlignBottom),
    });
    loadView_ = new LoadView(scrolling(column({deliveryNote(), settings_, queueBar, list_, stretch()})),
                             "Bildirimler açılamadı:\n");
    setBody(loadView_);
    // Must come after loadView_ is assigned and the other widgets exist, since load uses them all.
    load();
}

void NotificationCenterScreen::load() {
    // The filter is read here, before the work starts, and its value is copied into the first
    // function, which therefore touches no widget. The second function receives the result and
    // fills the widgets.
    loadView_->load([status = nullIfBlank(filter_->value())] { return readOutbox(status); },
                    [this](const Outbox& outbox) {
                        settings_->setSettings(outbox.settings);
                        summary_->setContent(summaryRow(outbox.summary));
                        list_->setRecords(outbox.items,
                                          [this](const NotificationItem& item) { return rowOf(item); });
                    });
}

CardRow NotificationCenterScreen::rowOf(const NotificationItem& item) {
    // Both callbacks copy the id instead of keeping a reference to the item, because the menu may
    // be used long after the item passed in is gone. Each makes its own repository when it runs.
    const Callback retry = [id = item.id] { NotificationRepository().retryItem(id); };
    const Callback cancel = [id = item.id] { NotificationRepository().cancelItem(id); };
    // The line shows the channel and status as they are stored, not their labels. An item without
    // a recipient says that none is set yet.
    const QStringList facts = {item.channel, item.status, item.recipient.value_or("Alıcı henüz ayarlanmadı")};
    return {
        .icon = channelIcon(item.channel),
        .color = statusColor(item.status),
        .title = item.title,
        .lines = {facts.join(" • "), item.payloadSummary},
        .menuTooltip = "Bildirim işlemleri",
        .menu = {{"Yeniden sıraya al", "replay", [this, retry] { changeItem(retry); }},
                 {"İptal et", "block", [this, cancel] { changeItem(cancel); }}},
    };
}

void NotificationCenterScreen::changeItem(Callback change) {
    // The reload is the follow-up of the change, so the row, its colour and the counts are read
    // afresh from the database.
    Task(this).run(std::move(change), [this] { load(); });
}

} // namespace merovia
