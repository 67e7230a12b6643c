/*
 * Shows the calls, messages and pupils of one feed and sends the user's changes to the server. The
 * feed pushes nothing in here: the owner calls refresh, which copies the calls into shownCalls_,
 * and the cards are drawn from that copy. Call actions and pupil saves go through runExclusively,
 * which allows one at a time, disables the buttons meanwhile and reloads when the outcome is in
 * doubt. Finished call actions are reported to the feed, while pupil lists are shown straight from
 * the answer.
 */
#include "features/remote/presentation/remote_overview.h"

#include "base/record_version.h"
#include "features/calls/domain/call_status.h"
#include "features/remote/presentation/remote_student_form_dialog.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

constexpr int tallestCallList = 300;
constexpr const char* studentSaveFailure = "İşlem tamamlanamadı. Bağlantıyı kontrol edin.";

// Reconnecting decides the text and icon, but the colour still tells whether there is a
// connection.
ChipContent connectionChip(bool isConnected, bool isReconnecting) {
    const QColor color = isConnected ? theme::success : theme::danger;
    if (isReconnecting)
        return {"Bağlanıyor", color, "sync"};
    return isConnected ? ChipContent{"Bağlı", color, "cloud_done"}
                       : ChipContent{"Bağlantı yok", color, "cloud_off"};
}

// Counts distinct names after trimming and leaves out pupils without a class: " 5A", "5A", "-" and
// a missing name give 1.
qsizetype classCountOf(const std::vector<RemoteStudent>& students) {
    QSet<QString> classes;
    for (const RemoteStudent& student : students)
        classes << student.className.value_or("").trimmed();
    return classes.subtract({"", "-"}).size();
}

} // namespace

RemoteOverview::RemoteOverview(RemoteFeed* feed, const QString& search, Callback onBusyChanged)
    : feed_(feed), api_(feed->api()), onBusyChanged_(std::move(onBusyChanged)) {
    // Creates the chip and the tiles, so it has to run before showStudents and showCalls write to
    // them.
    QLayout* top = header();
    auto* photos = new RemotePhotoCache(this, api_, [this] { update(); });
    messages_ = new RemoteMessageSection([this](Id messageId) { markMessageRead(messageId); });
    calls_ = new PhotoCardList(photos);
    calls_->fitToRows(tallestCallList);

    RemoteStudentPanel::Actions actions = {.refresh = [this](Button* pressed) { reloadStudents(pressed); }};
    // Without this right openForm stays unset, so the panel gets no way to open the form.
    if (feed->canManageSchool())
        actions.openForm = [this](const std::optional<RemoteStudent>& student) { openStudentForm(student); };
    students_ = new RemoteStudentPanel(photos, search, actions);

    // Where room is short, the calls come first.
    setLayout(column({top, messages_, grow(calls_, 2), grow(students_)}));
    messages_->setVisible(feed->isTeacher());
    showStudents(feed->students());
    showCalls();
}

void RemoteOverview::refresh(bool isReconnecting) {
    connection_->setContent(connectionChip(feed_->isConnected(), isReconnecting));
    messages_->setMessages(feed_->messages(), feed_->unreadCount());
    // Cards that are replaced for nothing would swallow the click that is under way.
    if (shownCalls_ == feed_->calls())
        return;
    // Stored before drawing, since showCalls and rowOf work from this copy and not from the feed.
    shownCalls_ = feed_->calls();
    showCalls();
}

// Runs work, then passes its result to onDone. A call that comes while another is running is
// dropped, not queued, so a double press sends one request. The busy state is lifted after success
// and failure alike.
template <typename Work, typename OnDone>
void RemoteOverview::runExclusively(const QString& connectionFailure, Work work, OnDone onDone,
                                    Callback reload) {
    if (isBusy_)
        return;
    setBusy(true);
    const auto fail = [this, connectionFailure, reload](const Failure& failure) {
        // A change that may have been stored, or a record that moved on, is shown as the server has it now.
        if (failure.is<UnconfirmedChangeError>() || failure.is<StaleRecordError>()) {
            showWarning(this, failure.message(), theme::warning);
            return reload();
        }
        // A StateError brings its own message for the user; for other failures the caller's text
        // about the connection is shown.
        showFailure(this, failure.is<StateError>() ? failure.message() : connectionFailure);
    };
    Task(this).finally([this] { setBusy(false); }).onFailure(fail).run(std::move(work), std::move(onDone));
}

void RemoteOverview::openStudentForm(const std::optional<RemoteStudent>& student) {
    // The list may be hours old, and a form filled from it would put back what the office has changed since.
    const auto load = [api = api_, isEditing = student.has_value()] {
        // A new pupil needs only the classes, so the list of pupils is fetched just for an edit.
        return std::pair(api.classes(), isEditing ? api.students() : std::vector<RemoteStudent>());
    };
    const auto open =
        [this, student](const std::pair<std::vector<RemoteClass>, std::vector<RemoteStudent>>& loaded) {
            const auto& [classes, students] = loaded;
            std::optional<RemoteStudent> current = student;
            if (student) {
                // The pupils were read anyway, so the panel and the counts are brought up to date
                // as well.
                showStudents(students);
                // If the pupil is no longer in the list, the form opens with the record that was
                // passed in.
                if (const auto fresh = std::ranges::find(students, student->id, &RemoteStudent::id);
                    fresh != students.end())
                    current = *fresh;
            }
            const auto save = [this](const RemoteStudentDraft& draft) { saveStudent(draft); };
            (new RemoteStudentFormDialog(this, classes, current, save))->open();
        };
    runExclusively(studentSaveFailure, load, open, [this] { reloadStudents(nullptr); });
}

QLayout* RemoteOverview::header() {
    const RemoteUser& user = feed_->user();
    Label* welcome = text("Hoş geldiniz, " + user.displayName, TextStyle::Title);
    welcome->setWordWrap(false);
    // The ignored width keeps a long name from forcing the header, and with it the window, to
    // grow.
    welcome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connection_ = new Chip({});
    studentCount_ = new StatTile({"groups", "Öğrenci"});
    classCount_ = new StatTile({"meeting_room", "Sınıf", {}, theme::violet});
    callCount_ = new StatTile({"campaign", "Aktif çağrı", {}, theme::warning});

    QLayout* who =
        row({iconBadge("school"), grow(column({welcome, text(user.roleLabel, TextStyle::Muted)}, 2)),
             aligned(connection_, Qt::AlignVCenter)});
    return row({grow(new Card(who), 5), grow(studentCount_, 2), grow(classCount_, 2), grow(callCount_, 2)});
}

// Also called by setBusy with unchanged calls, because the buttons are enabled or disabled only
// when the rows are built.
void RemoteOverview::showCalls() {
    std::vector<PhotoCardList::Row> rows;
    for (const RemoteCall& call : shownCalls_)
        rows.push_back(rowOf(call));
    calls_->setPhotoRows(std::move(rows));
    calls_->setVisible(!shownCalls_.empty());
    callCount_->setValue(QString::number(shownCalls_.size()));
}

void RemoteOverview::showCall(Id callId) {
    const auto call = std::ranges::find(shownCalls_, callId, &RemoteCall::id);
    if (call == shownCalls_.end())
        return;
    // The position among the calls is also the row in the model, as showCalls adds one row per
    // call in the same order.
    const auto position = static_cast<int>(call - shownCalls_.begin());
    calls_->scrollTo(calls_->model()->index(position, 0), QAbstractItemView::EnsureVisible);
}

// A displayed call can be acknowledged, and a call in another state can be closed. The key joins
// id and status, so call 7 gets a different key once its status changes.
PhotoCardList::Row RemoteOverview::rowOf(const RemoteCall& call) {
    const bool isPreparing = call.status == CallStatus::preparing;
    RowAction action =
        call.status == CallStatus::displayed
            ? RowAction{"Onayla", "check", [this, id = call.id] { acknowledgeCall(id); }, ButtonKind::Filled}
            : RowAction{"Kapat", "done_all", [this, id = call.id] { completeCall(id); }, ButtonKind::Tonal};
    action.isEnabled = !isBusy_;
    const CardRow card = {
        .icon = "campaign",
        .color = isPreparing ? theme::success : theme::warning,
        .stripeWidth = 5,
        .title = call.studentName.value_or("Öğrenci çağrıldı"),
        .lines = {call.className.value_or("-") +
                  (isPreparing ? " • Onaylandı, hazırlanıyor" : " • Onay bekliyor")},
        .actions = {action},
        .isSelected = !isPreparing,
        .key = QString("%1 %2").arg(call.id).arg(call.status),
    };
    return {card, call.photoOf};
}

void RemoteOverview::showStudents(const std::vector<RemoteStudent>& students) {
    studentCount_->setValue(QString::number(students.size()));
    classCount_->setValue(QString::number(classCountOf(students)));
    students_->setStudents(students);
}

void RemoteOverview::acknowledgeCall(Id callId) {
    const auto finish = [this, callId] {
        // The feed may have been destroyed while the request was running; feed_ is then null and
        // only the message is shown.
        if (feed_)
            feed_->callMoved(callId, CallStatus::preparing);
        showSuccess(this, "Çağrı onaylandı: öğrenci hazırlanıyor.");
    };
    // The work holds its own copy of the API object and does not reach into this widget.
    runExclusively(
        "Çağrı onaylanamadı. Bağlantıyı kontrol edin.", [api = api_, callId] { api.acknowledgeCall(callId); },
        finish, [this] { reloadCalls(); });
}

void RemoteOverview::completeCall(Id callId) {
    const auto finish = [this, callId] {
        // Reports the new status to the feed at once, without waiting for the calls to be read
        // again.
        if (feed_)
            feed_->callMoved(callId, CallStatus::delivered);
        showSuccess(this, "Çağrı tamamlandı ve kapatıldı.");
    };
    runExclusively(
        "Çağrı kapatılamadı. Bağlantıyı kontrol edin.", [api = api_, callId] { api.completeCall(callId); },
        finish, [this] { reloadCalls(); });
}

// Runs outside runExclusively, so a message can be marked while a call action is under way. The
// messages are then read again without an alert, as nothing new has arrived.
void RemoteOverview::markMessageRead(Id messageId) {
    const auto reload = [this] {
        if (feed_)
            feed_->loadTeacherMessages(RemoteFeed::Alert::No);
    };
    Task(this)
        .failurePrefix("Mesaj güncellenemedi: ")
        .run([api = api_, messageId] { api.markMessageRead(messageId); }, reload);
}

// Does not use runExclusively, because the failure path there calls this while isBusy_ may still
// be set, and the reload would be dropped. No button is passed in that case.
void RemoteOverview::reloadStudents(Button* pressed) {
    Task(this).busy(pressed).run(
        [api = api_] { return api.students(); },
        [this](const std::vector<RemoteStudent>& students) { showStudents(students); });
}

void RemoteOverview::saveStudent(const RemoteStudentDraft& draft) {
    const auto save = [api = api_, draft] {
        api.saveStudent(draft);
        // Read in the same job, after the save, so the list that comes back includes the change.
        return api.students();
    };
    // A draft without an id is a new pupil; this is noted now to choose the message later.
    const auto finish = [this, isNew = !draft.id](const std::vector<RemoteStudent>& students) {
        showStudents(students);
        showSuccess(this, isNew ? "Öğrenci kaydedildi." : "Öğrenci güncellendi.");
    };
    runExclusively(studentSaveFailure, save, finish, [this] { reloadStudents(nullptr); });
}

void RemoteOverview::reloadCalls() {
    if (feed_)
        feed_->loadCalls();
}

void RemoteOverview::setBusy(bool busy) {
    isBusy_ = busy;
    // Follows the change of isBusy_, which rowOf reads for its buttons. The owner is told last,
    // since it asks isBusy in return.
    showCalls();
    students_->setBusy(busy);
    onBusyChanged_();
}

} // namespace merovia
