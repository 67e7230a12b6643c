/*
 * Shows whether the remote access server has an address to offer, and lets the user reveal or copy
 * the teacher page's address. All visible state is redrawn by one method from the server's base
 * URL and the reveal flag. Opening the screen, toggling the reveal button and retrying each end in
 * that method, so heading, address and buttons cannot drift apart.
 */
#include "features/network/presentation/safari_module_status_screen.h"

#include "features/server/services/remote_access_server.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

const SectionHeading ready = {"verified_user", "Yerel okul ağı erişimi hazır",
                              "Servis yalnızca okulun yerel ağ adresinde dinleniyor.", theme::success};
const SectionHeading notReady = {"wifi_off", "Yerel okul ağı bulunamadı",
                                 "Çağrı ekranını başlatın ve TCP 8787 / UDP 8788 erişimini denetleyin.",
                                 theme::warning};

} // namespace

SafariModuleStatusScreen::SafariModuleStatusScreen()
    : Page("Telefon ve Öğretmen Ağı"),
      retryButton_(iconButton("Yeniden dene", "refresh", [this] { retry(); })),
      status_(new Slot),
      address_(new Label),
      revealButton_(iconButton("Adresi göster", "visibility", [this] { toggleReveal(); })),
      copyButton_(iconButton("Adresi kopyala", "content_copy", [this] { copyAddress(); })) {
    addTitleAction(retryButton_);
    auto* addressLine =
        new Card(row({grow(address_), revealButton_, copyButton_}, theme::smallGap), theme::gap);
    setScrollingBody({
        status_,
        section(
            {"link", "Okul ağı sunucu adresi"},
            {addressLine->colored(theme::page),
             text(
                 "Bilgisayar ve telefon aynı okul ağına bağlı olmalıdır. iPhone öğretmeni bu adresi Safari’de açar; Android öğretmeni uygulamadaki otomatik bulmayı kullanabilir.",
                 TextStyle::Muted)}),
        section(
            {"phone_iphone", "iPhone / Safari kullanımı",
             "Adresi Safari’de açın, öğretmen kodu ve PIN ile giriş yapın. Paylaş düğmesinden “Ana Ekrana Ekle” seçilirse uygulama gibi tek simgeden açılır. Sayfa internete değil yalnız okul ağına açıktır."},
            {}),
        section(
            {"privacy_tip", "Gizlilik koruması",
             "Telefon listesinde kart UID, öğrenci PIN’i, özel durum notu ve fotoğraf dosya yolu gönderilmez. Oturum 30 dakika sonra kapanır.",
             theme::violet},
            {}),
    });
    // Needs the widgets from the initialiser list, and fills in the heading and address that are
    // still empty at this point.
    showServerState();
}

// Asks the server afresh on each call, so even a press on the reveal button picks up an address
// that has appeared or gone since.
void SafariModuleStatusScreen::showServerState() {
    const OptionalText baseUrl = RemoteAccessServer::instance().baseUrl();
    // Holds the full address whether or not it is revealed; the label shows it or a mask. It is
    // reset when the server has no base URL, so an outdated address cannot be copied.
    teacherPageUrl_ = baseUrl ? *baseUrl + "/ogretmen" : OptionalText();

    const SectionHeading& status = baseUrl ? ready : notReady;
    status_->setContent(section(status, {})->colored(theme::surface, theme::tint(status.color, 0.45)));

    if (teacherPageUrl_)
        address_->setText(isRevealed_ ? *teacherPageUrl_ : "http://•••.•••.•••.•••:8787");
    else
        address_->setText("Yerel okul ağı hazır olduğunda adres burada görünür.");
    address_->setFont(theme::font(baseUrl ? TextStyle::Heading : TextStyle::Title));
    address_->colored(baseUrl ? theme::ink : theme::muted);

    const QString revealLabel = isRevealed_ ? "Adresi gizle" : "Adresi göster";
    // The button carries only an icon, so its tooltip and accessible name have to change with it
    // to describe what the next press does.
    revealButton_->setToolTip(plainToolTip(revealLabel));
    revealButton_->setAccessibleName(revealLabel);
    revealButton_->setIconName(isRevealed_ ? "visibility_off" : "visibility");
    revealButton_->setEnabled(baseUrl.has_value());
    copyButton_->setEnabled(baseUrl.has_value());
}

// The flag starts out false, so the address is masked when the screen opens. A retry does not
// reset it.
void SafariModuleStatusScreen::toggleReveal() {
    isRevealed_ = !isRevealed_;
    showServerState();
}

void SafariModuleStatusScreen::copyAddress() {
    // Copies the real address even while the label shows the mask. The fallback only satisfies the
    // optional: the button is disabled whenever there is no address.
    copyToClipboard(this, teacherPageUrl_.value_or(""), "Sunucu adresi kopyalandı.");
}

void SafariModuleStatusScreen::retry() {
    // The redraw sits in the finishing step, so the screen shows the server's actual state after a
    // failed start as well.
    Task(this).busy(retryButton_).finally([this] { showServerState(); }).run([] {
        RemoteAccessServer::instance().start();
    });
}

} // namespace merovia
