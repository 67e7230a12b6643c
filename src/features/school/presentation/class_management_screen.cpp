#include "features/school/presentation/class_management_screen.h"

#include "features/outbox/data/offline_sync_queue_service.h"
#include "features/school/data/admin_repository.h"
#include "features/school/presentation/class_form_dialog.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

QString describe(const SchoolClass& schoolClass) {
    const QStringList facts = {
        nullIfBlank(schoolClass.roomName).value_or("Derslik belirtilmedi"),
        schoolClass.teacherName.isEmpty() ? "Sınıf öğretmeni atanmadı"
                                          : "Öğretmen: " + schoolClass.teacherName,
        QString("%1 öğrenci").arg(schoolClass.studentCount),
    };
    return facts.join(" • ");
}

} // namespace

ClassManagementScreen::ClassManagementScreen()
    : Page("Sınıf Yönetimi"),
      list_(new CardList("school", "Henüz sınıf eklenmemiş.")),
      loadView_(new LoadView(list_, "Sınıflar yüklenemedi:\n")) {
    setBody(loadView_);
    setStandingWarning(OfflineSyncQueueService::offlineDeviceNotice("sınıf değişiklikleri"));
    setFloatingButton("Sınıf Ekle", "add", [this] { openForm({}); });
    load();
}

void ClassManagementScreen::load() {
    loadView_->load([] { return AdminRepository().getClasses(); },
                    [this](const std::vector<SchoolClass>& classes) {
                        list_->setRecords(classes, [this](const SchoolClass& one) { return rowOf(one); });
                    });
}

CardRow ClassManagementScreen::rowOf(const SchoolClass& schoolClass) {
    const bool isActive = schoolClass.isActive;
    return {
        .initials = schoolClass.branch,
        .title = schoolClass.name(),
        .lines = {describe(schoolClass)},
        .actions = {{.label = isActive ? "Pasife al" : "Aktif et",
                     .onPress = [this, id = schoolClass.id, isActive] { setActive(id, !isActive); },
                     .kind = isActive ? ButtonKind::SwitchOn : ButtonKind::SwitchOff}},
        .onActivate = [this, schoolClass] { openForm(schoolClass); },
        .isDimmed = !isActive,
    };
}

void ClassManagementScreen::openForm(const SchoolClass& schoolClass) {
    (new ClassFormDialog(this, schoolClass, [this] { load(); }))->open();
}

void ClassManagementScreen::setActive(Id id, bool isActive) {
    Task(this).run([id, isActive] { AdminRepository().setClassActive(id, isActive); }, [this] { load(); });
}

} // namespace merovia
