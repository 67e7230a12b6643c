#include "features/health/presentation/photo_storage_settings_screen.h"

#include "core/photos/photo_cleanup_service.h"
#include "features/health/domain/byte_size.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

struct NumberRule {
    QString label;
    QString hint;
    QString icon;
    qint64 minimum;
    qint64 maximum;
};

TextField* numberField(const NumberRule& rule) {
    const auto check = [rule](const QString& value) -> OptionalText {
        bool isNumber = false;
        const qint64 number = value.toLongLong(&isNumber);
        if (!isNumber)
            return "Geçerli bir sayı girin.";
        if (number < rule.minimum || number > rule.maximum)
            return QString("%1 ile %2 arasında olmalıdır.").arg(rule.minimum).arg(rule.maximum);
        return std::nullopt;
    };
    return new TextField({.label = rule.label,
                          .hint = rule.hint,
                          .icon = rule.icon,
                          .filter = allowOnly("0-9"),
                          .check = check});
}

QString summaryOf(const PhotoCleanupResult& result) {
    return QString("Kontrol tamamlandı: %1 fotoğraf kalıcı silindi, %2 fotoğraf kaldı, %3 kullanılıyor.")
        .arg(result.deletedCount)
        .arg(result.remainingCount)
        .arg(formatMegabytes(result.remainingBytes));
}

} // namespace

PhotoStorageSettingsScreen::PhotoStorageSettingsScreen()
    : Page("Fotoğraf Saklama Ayarları"),
      maxCount_(numberField({"En fazla çağrı fotoğrafı", "Örnek: 1000", "photo_library", 1, 1'000'000})),
      maxStorage_(numberField({"En fazla disk alanı (MB)", "Örnek: 5120", "storage", 50, 1'000'000})),
      maxDimension_(numberField({"Fotoğraf uzun kenarı (piksel)", "Örnek: 1280", "aspect_ratio", 320, 3840})),
      jpegQuality_(numberField({"JPEG kalite yüzdesi", "Örnek: 75", "high_quality", 30, 95})),
      deleteOnDeactivate_(
          new Toggle({.label = "Öğrenci pasife alınırken çağrı fotoğraflarını sil",
                      .help = "Açıkken pasife alınan öğrencinin çağrı fotoğrafları kalıcı olarak silinir."})),
      saveButton_(filledButton("Ayarları Kaydet", "save", [this] { save(); })),
      cleanButton_(outlinedButton("Şimdi Kontrol Et", "cleaning_services", [this] { cleanNow(); })),
      status_(new Banner) {
    auto* form = new LoadView(column({
        section(
            {"auto_delete", "En eski gün topluca temizlenir",
             "Fotoğraf adedi veya disk alanı sınırı aşılırsa en eski güne ait bütün çağrı fotoğrafları kalıcı olarak silinir. Dosyalar Çöp Kutusu’na gitmez."},
            {evenRow({maxCount_, maxStorage_}), evenRow({maxDimension_, jpegQuality_})}),
        section(
            {"verified_user", "Otomatik temizlik daima açık",
             "Diskin dolmaması için sınır kontrolü kapatılamaz. Sınır aşılmadıkça hiçbir fotoğraf silinmez.",
             theme::success},
            {divider(), deleteOnDeactivate_}),
        row({saveButton_, cleanButton_, stretch()}),
        status_,
    }));
    setScrollingBody({form});
    form->load([] { return PhotoStorageSettingsRepository().load(); },
               [this](const PhotoStorageSettings& settings) { fill(settings); });
}

void PhotoStorageSettingsScreen::fill(const PhotoStorageSettings& settings) {
    maxCount_->setValue(QString::number(settings.maxCount));
    maxStorage_->setValue(QString::number(settings.maxStorageMb));
    maxDimension_->setValue(QString::number(settings.maxDimension));
    jpegQuality_->setValue(QString::number(settings.jpegQuality));
    deleteOnDeactivate_->setChecked(settings.deleteOnStudentDeactivate);
    retentionDays_ = settings.retentionDays;
}

std::optional<PhotoStorageSettings> PhotoStorageSettingsScreen::readSettings() {
    if (!validateFields(this))
        return std::nullopt;
    return PhotoStorageSettings{
        .maxCount = maxCount_->value().toLongLong(),
        .maxStorageMb = maxStorage_->value().toLongLong(),
        .retentionDays = retentionDays_,
        .maxDimension = maxDimension_->value().toInt(),
        .jpegQuality = jpegQuality_->value().toInt(),
        .deleteOnStudentDeactivate = deleteOnDeactivate_->isChecked(),
    };
}

void PhotoStorageSettingsScreen::save() {
    const std::optional<PhotoStorageSettings> settings = readSettings();
    if (!settings)
        return;
    status_->clear();
    Task(this)
        .busy(saveButton_, "Kaydediliyor...")
        .onFailure(reportAfter("Ayarlar kaydedilemedi: "))
        .run([settings] { PhotoStorageSettingsRepository().save(*settings); },
             [this] { status_->setMessage("Fotoğraf saklama ayarları kaydedildi.", Banner::Tone::Success); });
}

void PhotoStorageSettingsScreen::cleanNow() {
    const std::optional<PhotoStorageSettings> settings = readSettings();
    if (!settings)
        return;
    const auto saveAndClean = [settings] {
        PhotoStorageSettingsRepository().save(*settings);
        return PhotoCleanupService().run();
    };
    status_->setMessage("Fotoğraf sınırları kontrol ediliyor...", Banner::Tone::Info);
    Task(this)
        .busy(cleanButton_, "Kontrol ediliyor...")
        .onFailure(reportAfter("Temizlik yapılamadı: "))
        .run(saveAndClean, [this](const PhotoCleanupResult& result) {
            status_->setMessage(summaryOf(result), Banner::Tone::Success);
        });
}

FailureHandler PhotoStorageSettingsScreen::reportAfter(const QString& prefix) {
    return [this, prefix](const Failure& failure) {
        status_->setMessage(prefix + failure.message(), Banner::Tone::Danger);
    };
}

} // namespace merovia
