/*
 * Shows the sent messages as cards and lets the administration write, withdraw and inspect them.
 * One load fetches teachers and messages together: the teachers are kept for the compose dialog,
 * the messages become rows. Sending and withdrawing both end in another load, so the cards follow
 * the store instead of being edited in place. Looking up who has read a message opens a dialog and
 * leaves the list as it is.
 */
#include "features/messages/presentation/teacher_message_center_screen.h"

#include "features/messages/data/teacher_message_repository.h"
#include "features/messages/presentation/message_priority_style.h"
#include "features/messages/presentation/teacher_message_dialog.h"
#include "features/outbox/data/offline_sync_queue_service.h"

namespace merovia {

using namespace ui;

namespace {

struct CenterContent {
    std::vector<MessageTeacher> teachers;
    std::vector<SentMessage> messages;

    static CenterContent read() {
        const TeacherMessageRepository repository;
        // Runs before the two queries, so the rows already reflect whatever this pass changes.
        repository.processOverdueMessages();
        return {repository.teachers(), repository.adminMessages()};
    }
};

// The presence of readAt alone decides the row: with it the card shows the time of reading,
// without it the number of reminders so far.
CardRow statusRow(const RecipientStatus& status) {
    const OptionalText& readAt = status.receipt.readAt;
    return {
        .icon = readAt ? "done_all" : "schedule",
        .color = readAt ? theme::success : theme::warning,
        .title = status.teacher.name,
        .lines = {readAt ? "Okudu: " + *readAt
                         : QString("Okumadı • Hatırlatma: %1").arg(status.receipt.reminderCount)},
    };
}

void openReadStatusDialog(QWidget* owner, const std::vector<RecipientStatus>& statuses) {
    auto* list = new CardList("done_all", "Mesajı herkes okudu.");
    list->fitToRows();
    list->setRecords(statuses, statusRow);

    auto* dialog = new Dialog(owner, "Öğretmen okuma durumları");
    dialog->setContent({list});
    dialog->addDefaultButton("Kapat", {}, [dialog] { dialog->finish(); });
    dialog->open();
}

} // namespace

// The class declares list_ before content_, so the list exists by the time the view wraps it.
// Loading comes last because it needs both.
TeacherMessageCenterScreen::TeacherMessageCenterScreen()
    : Page("Öğretmen Mesajları"),
      list_(new CardList("forum", "Henüz mesaj gönderilmedi.")),
      content_(new LoadView(list_)) {
    addTitleAction(iconButton("Yenile", "refresh", [this] { load(); }));
    setBody(content_);
    setStandingWarning(OfflineSyncQueueService::offlineDeviceNotice("öğretmen mesajları"));
    setFloatingButton("Mesaj gönder", "send", [this] { compose(); });
    load();
}

void TeacherMessageCenterScreen::load() {
    content_->load(CenterContent::read, [this](const CenterContent& content) {
        teachers_ = content.teachers;
        list_->setRecords(content.messages, std::bind_front(&TeacherMessageCenterScreen::rowOf, this));
    });
}

void TeacherMessageCenterScreen::compose() {
    (new TeacherMessageDialog(this, teachers_, [this] { load(); }))->open();
}

void TeacherMessageCenterScreen::withdraw(Id messageId) {
    Task(this).run([messageId] { TeacherMessageRepository().withdraw(messageId); }, [this] { load(); });
}

void TeacherMessageCenterScreen::showReadStatus(Id messageId) {
    Task(this).run(
        [messageId] { return TeacherMessageRepository().recipientStatuses(messageId); },
        [this](const std::vector<RecipientStatus>& statuses) { openReadStatusDialog(this, statuses); });
}

// With 3 readers among 5 recipients and status AKTIF the line reads "Okundu: 3 / 5 • AKTIF". A
// message in any other status keeps its card, dimmed and with the withdraw button disabled, yet
// can still be opened for its read statuses. The handlers capture the id by value because they run
// after the reference to the record is gone.
CardRow TeacherMessageCenterScreen::rowOf(const SentMessage& sent) {
    const TeacherMessage& message = sent.message;
    const ChipContent priority = priorityChip(message.priority);
    return {
        .icon = priority.icon,
        .color = priority.color,
        .title = message.subject,
        .chips = {priority},
        .lines = {QString("Okundu: %1 / %2 • %3")
                      .arg(sent.readCount)
                      .arg(sent.recipientCount)
                      .arg(message.status)},
        .body = message.body,
        .actions = {{.label = "Geri çek",
                     .icon = "undo",
                     .onPress = [this, id = message.id] { withdraw(id); },
                     .isEnabled = message.isActive()}},
        .onActivate = [this, id = message.id] { showReadStatus(id); },
        .isDimmed = !message.isActive(),
    };
}

} // namespace merovia
