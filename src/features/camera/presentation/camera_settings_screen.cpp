#include "features/camera/presentation/camera_settings_screen.h"

#include "base/files.h"
#include "base/images.h"
#include "features/camera/data/camera_settings_repository.h"
#include "features/camera/presentation/snapshot_preview.h"
#include "features/camera/services/camera_snapshot_service.h"
#include "features/health/domain/byte_size.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

/// The screen always stores these; pictures themselves follow the photo storage settings.
constexpr int storedMaxDimension = 1280;
constexpr int storedJpegQuality = 75;

OptionalText checkPort(const QString& value) {
    bool isNumber = false;
    const int port = value.trimmed().toInt(&isNumber);
    return isNumber && port >= 1 && port <= 65535 ? std::nullopt : OptionalText("Geçerli port girin.");
}

OptionalText checkPassword(const QString& value) {
    return value.isEmpty() ? OptionalText("Kamera parolası zorunludur.") : std::nullopt;
}

QString successText(const CameraSnapshotResult& result) {
    return QString("Bağlantı başarılı • %1×%2 • %3")
        .arg(result.width)
        .arg(result.height)
        .arg(formatBytes(result.sizeBytes));
}

} // namespace

CameraSettingsScreen::CameraSettingsScreen()
    : Page("IP Kamera Ayarları"),
      host_(new TextField({.label = "Kamera IP adresi",
                           .hint = "Örnek: 192.168.1.64",
                           .icon = "router",
                           .check = required("Kamera IP adresi zorunludur.")})),
      port_(new TextField({.label = "HTTP portu",
                           .hint = "80",
                           .icon = "settings_ethernet",
                           .maximumLength = 5,
                           .filter = allowOnly("0-9"),
                           .check = checkPort})),
      channel_(new TextField({.label = "Fotoğraf kanalı",
                              .hint = "1",
                              .icon = "videocam",
                              .maximumLength = 6,
                              .filter = allowOnly("0-9"),
                              .check = required("Kanal zorunludur.")})),
      username_(new TextField({.label = "Kullanıcı adı",
                               .hint = "admin",
                               .icon = "person",
                               .check = required("Kullanıcı adı zorunludur.")})),
      password_(new TextField(
          {.label = "Kamera parolası", .icon = "key", .secrecy = Secrecy::Hidden, .check = checkPassword})),
      enabled_(new Toggle({.label = "Kamera etkin",
                           .help = "Kamera çalışmasa bile öğrenci çağrısı devam eder.",
                           .value = true})),
      saveAndCloseButton_(iconButton("Kaydet ve kapat", "save", [this] { save(saveAndCloseButton_, true); })),
      testButton_(filledButton("Bağlantıyı Test Et ve Fotoğraf Çek", "photo_camera", [this] { test(); })),
      saveButton_(outlinedButton("Ayarları Kaydet", "save", [this] { save(saveButton_, false); })),
      status_(new Banner),
      preview_(new SnapshotPreview),
      picturePath_(new SelectableText({}, TextStyle::Caption)) {
    addTitleAction(saveAndCloseButton_);
    pictureCard_ =
        section({"image", "Test fotoğrafı", "Kameradan alınan son test karesi."}, {preview_, picturePath_});
    pictureCard_->hide();

    auto* form = new LoadView(column({
        section({"videocam", "Hikvision DS-2CD1121G2",
                 "ISAPI tek kare fotoğraf • HTTP Basic/Digest otomatik algılama"},
                {divider(), enabled_}),
        card({
            text("Bağlantı bilgileri", TextStyle::Title),
            row({grow(host_, 2), grow(port_), grow(channel_)}),
            evenRow({username_, password_}),
        }),
        section({"photo_size_select_large", "Otomatik görüntü boyutlandırma",
                 "Uzun kenar en fazla 1280 px • JPEG kalite %75", theme::teal},
                {}),
        row({testButton_, saveButton_, stretch()}),
        status_,
        pictureCard_,
    }));
    setScrollingBody({form});
    form->load([] { return CameraSettingsRepository().load(); },
               [this](const CameraSettings& settings) { fill(settings); });
}

void CameraSettingsScreen::fill(const CameraSettings& settings) {
    host_->setValue(settings.host);
    port_->setValue(QString::number(settings.port));
    channel_->setValue(settings.channel);
    username_->setValue(settings.username);
    password_->setValue(settings.password);
    enabled_->setChecked(settings.enabled);
}

std::optional<CameraSettings> CameraSettingsScreen::readSettings() {
    if (!validateFields(this))
        return std::nullopt;
    return CameraSettings{.host = host_->trimmed(),
                          .port = port_->trimmed().toInt(),
                          .username = username_->trimmed(),
                          .password = password_->value(),
                          .channel = channel_->trimmed(),
                          .enabled = enabled_->isChecked(),
                          .maxDimension = storedMaxDimension,
                          .jpegQuality = storedJpegQuality};
}

void CameraSettingsScreen::save(Button* pressed, bool thenClose) {
    const std::optional<CameraSettings> settings = readSettings();
    if (!settings)
        return;
    Button* other = pressed == saveButton_ ? saveAndCloseButton_ : saveButton_;
    Task(this)
        .busy(pressed)
        .disables({other})
        .onFailure(
            [this](const Failure& failure) { setStatus("Ayarlar kaydedilemedi: " + failure.message()); })
        .run([settings] { CameraSettingsRepository().save(*settings); },
             [this, thenClose] {
                 // Closing only after a save that succeeded keeps what was typed when it fails.
                 if (thenClose) {
                     showSuccess(window(), "Kamera ayarları kaydedildi.");
                     leave();
                     return;
                 }
                 setStatus("Kamera ayarları güvenli olarak kaydedildi.");
                 showSuccess(this, "Kamera ayarları kaydedildi.");
             });
}

void CameraSettingsScreen::test() {
    const std::optional<CameraSettings> settings = readSettings();
    if (!settings)
        return;
    showPicture(std::nullopt);
    setStatus("Hikvision kameraya bağlanılıyor...");
    const auto saveAndCapture = [settings] {
        CameraSettingsRepository().save(*settings);
        TestPicture picture = {.result = CameraSnapshotService::captureTestSnapshot(*settings), .image = {}};
        try {
            picture.image = decodeImage(readFileIfPresent(picture.result.path).value_or(QByteArray()));
        } catch (const FileError&) {
            // The picture was taken; the screen says that it cannot show it.
        }
        return picture;
    };
    Task(this)
        .busy(testButton_, "Bağlanılıyor...")
        .onFailure([this](const Failure& failure) { setStatus("Bağlantı başarısız: " + failure.message()); })
        .run(saveAndCapture, [this](const TestPicture& picture) {
            showPicture(picture);
            setStatus(successText(picture.result));
            bringIntoView(pictureCard_);
        });
}

void CameraSettingsScreen::showPicture(const std::optional<TestPicture>& picture) {
    isShowingPicture_ = picture.has_value();
    setShown(pictureCard_, isShowingPicture_);
    preview_->setPicture(picture ? picture->image : QImage());
    picturePath_->setPlainText(picture ? displayPath(picture->result.path) : QString());
}

void CameraSettingsScreen::setStatus(const QString& message) {
    status_->setMessage(message, isShowingPicture_ ? Banner::Tone::Success : Banner::Tone::Info);
    bringIntoView(status_);
}

} // namespace merovia
