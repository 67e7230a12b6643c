#include "features/handover/presentation/student_delivery_screen.h"

#include "features/handover/data/student_delivery_repository.h"
#include "features/handover/presentation/guardian_form_dialog.h"
#include "features/outbox/data/offline_sync_queue_service.h"
#include "ui/focus.h"
#include "ui/kit.h"

#include <QLineEdit>

namespace merovia {

using namespace ui;

namespace {

struct Overview {
    Vocabulary students;
    std::vector<Delivery> deliveries;
};

/// Namesakes are told apart, or one child could be handed to the other's family.
Vocabulary choicesOf(const std::vector<Student>& students) {
    QHash<QString, int> bearers;
    for (const Student& student : students)
        ++bearers[student.fullName()];

    Vocabulary choices;
    for (const Student& student : students) {
        QString label = student.fullName();
        if (bearers[label] > 1)
            label += QString(" (No: %1 • %2)").arg(student.schoolNo.value_or("-"), student.classAndBranch());
        choices.push_back({QString::number(student.id), label});
    }
    return choices;
}

Overview readOverview() {
    const StudentDeliveryRepository repository;
    return {choicesOf(repository.students()), repository.dailyDeliveries()};
}

CardRow deliveryRow(const Delivery& delivery) {
    return {
        .icon = "how_to_reg",
        .title = delivery.studentName + " → " + delivery.recipientName,
        .lines = {delivery.deliveredAt},
    };
}

} // namespace

StudentDeliveryScreen::StudentDeliveryScreen()
    : Page("Güvenli Öğrenci Teslimi"),
      student_(new LookupField({
          .label = "Öğrenci seçin",
          .hint = "Yazın veya aşağı okla seçin",
          .onChange = [this](const QString&) { showSelection(); },
      })),
      addGuardianButton_(tonalButton("Teslim kişisi tanımla", "person_add", [this] { addGuardian(); })),
      callSiblingsButton_(
          outlinedButton("Kardeşleri birlikte çağır", "family_restroom", [this] { callSiblings(); })),
      guardians_(new CardList),
      guardiansView_(new LoadView(guardians_)),
      deliveriesHeading_(text({}, TextStyle::Title)),
      deliveries_(new CardList("history", "Bugün henüz teslim yapılmadı.")) {
    guardians_->fitToRows();
    deliveries_->fitToRows();
    loadView_ = new LoadView(column({
        card({row({grow(student_), aligned(addGuardianButton_, Qt::AlignBottom),
                   aligned(callSiblingsButton_, Qt::AlignBottom)})}),
        guardiansView_,
        divider(),
        deliveriesHeading_,
        deliveries_,
    }));
    setScrollingBody({loadView_}, 1100);
    setStandingWarning(OfflineSyncQueueService::offlineDeviceNotice(
        "teslim, kardeş çağrısı ve teslim kişisi değişiklikleri"));
    showSelection();
    load();
}

std::optional<Id> StudentDeliveryScreen::selectedStudentId() const {
    const QString key = student_->value();
    return key.isEmpty() ? std::nullopt : std::optional(key.toLongLong());
}

void StudentDeliveryScreen::load() {
    loadView_->load(readOverview, [this](Overview overview) {
        student_->setChoices(std::move(overview.students));
        showDeliveries(overview.deliveries);
        loadGuardians();
        awaitNextStudent();
    });
}

void StudentDeliveryScreen::awaitNextStudent() {
    if (topModal(window()))
        return;
    student_->setFocus();
    student_->lineEdit()->selectAll();
}

void StudentDeliveryScreen::showDeliveries(const std::vector<Delivery>& deliveries) {
    deliveriesHeading_->setText(QString("Bugünkü teslimler (%1)").arg(deliveries.size()));
    deliveries_->setRecords(deliveries, deliveryRow);
}

void StudentDeliveryScreen::showSelection() {
    guardians_->setRows({});
    guardians_->setEmptyMessage({}, {});
    loadGuardians();
}

void StudentDeliveryScreen::loadGuardians() {
    const std::optional<Id> studentId = selectedStudentId();
    addGuardianButton_->setEnabled(studentId.has_value());
    callSiblingsButton_->setEnabled(studentId.has_value());
    // Asked for no pupil as well, so that a late answer for the one before is dropped.
    guardiansView_->load(
        [studentId] {
            return studentId ? StudentDeliveryRepository().guardians(*studentId) : std::vector<Guardian>();
        },
        [this, studentId](const std::vector<Guardian>& guardians) {
            guardians_->setEmptyMessage("shield", studentId
                                                      ? "Bu öğrenci için teslim kişisi tanımlanmamış."
                                                      : "Teslim kişilerini görmek için bir öğrenci seçin.");
            guardians_->setRecords(guardians, [this](const Guardian& guardian) { return rowOf(guardian); });
        });
}

CardRow StudentDeliveryScreen::rowOf(const Guardian& guardian) {
    const bool isAuthorized = guardian.isAuthorized;
    const RowAction authorization = {
        .label = isAuthorized ? "Yetkiyi kaldır" : "Yetkilendir",
        .icon = isAuthorized ? "remove_moderator" : "add_moderator",
        .onPress = [this, guardian] { toggleAuthorization(guardian); },
        .kind = ButtonKind::Text,
        .color = isAuthorized ? theme::danger : theme::success,
    };
    const RowAction handOver = {
        .label = "Teslim et",
        .icon = "how_to_reg",
        .onPress = [this, guardian] { askToDeliver(guardian); },
        .kind = ButtonKind::Filled,
        .isEnabled = isAuthorized,
    };
    return {
        .icon = isAuthorized ? "verified_user" : "block",
        .color = isAuthorized ? theme::success : theme::danger,
        .title = guardian.fullName,
        .lines = {nullIfBlank(guardian.relationship).value_or("-") + " • " +
                  nullIfBlank(guardian.phone).value_or("-")},
        .actions = {authorization, handOver},
    };
}

void StudentDeliveryScreen::addGuardian() {
    (new GuardianFormDialog(this, selectedStudentId().value(), [this] { loadGuardians(); }))->open();
}

void StudentDeliveryScreen::toggleAuthorization(const Guardian& guardian) {
    Task(this).run(
        [guardian] {
            StudentDeliveryRepository().setGuardianAuthorization(guardian.id, !guardian.isAuthorized);
        },
        [this] { loadGuardians(); });
}

void StudentDeliveryScreen::askToDeliver(const Guardian& guardian) {
    const Question question = {
        .title = "Teslim onayı",
        .text = QString("Öğrenci %1 kişisine teslim edilsin mi?").arg(guardian.fullName),
        .confirmLabel = "Teslim et",
        .cancelLabel = "Hayır",
    };
    confirm(this, question, [this, guardian] { deliver(guardian); });
}

void StudentDeliveryScreen::deliver(const Guardian& guardian) {
    const auto refused = [this](const Failure& failure) {
        const bool isUnauthorized = failure.is<UnauthorizedRecipientError>();
        showFailure(this,
                    isUnauthorized ? "UYARI: Yetkisiz kişiye öğrenci teslim edilemez." : failure.message());
        loadGuardians();
    };
    guardiansView_->showLoading();
    Task(this).logAs("ASYNC").onFailure(refused).run(
        [guardian] { StudentDeliveryRepository().recordDelivery(guardian.studentId, guardian.id); },
        [this] { load(); });
}

void StudentDeliveryScreen::callSiblings() {
    Task(this)
        .busy(callSiblingsButton_)
        .onFailure([this](const Failure& failure) { showFailure(this, failure.message()); })
        .run(
            [studentId = selectedStudentId().value()] {
                return StudentDeliveryRepository().callFamilyTogether(studentId);
            },
            [this](int count) {
                showSuccess(this, QString("%1 kardeş için çağrı oluşturuldu.").arg(count));
            });
}

} // namespace merovia
