/*
 * Lets the user choose the inactivity limit and create or renew the recovery key. load() fills
 * both parts from the stored settings and runs on opening, after every attempt to change the limit
 * and when the key dialog is dismissed. Making a key goes from askForNewKey() through
 * generateKey() to showKey(), the one place where its text appears.
 */
#include "features/security/presentation/security_settings_screen.h"

#include "features/security/services/recovery_key_service.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

// The value of each choice is the number as text, such as "15" with the label "15 dakika". load()
// selects by the same text, and setTimeout() gets it back as a number.
Vocabulary timeoutChoices() {
    Vocabulary choices;
    for (const int minutes : SecuritySettings::timeoutChoices)
        choices.push_back({QString::number(minutes), QString("%1 dakika").arg(minutes)});
    return choices;
}

SectionHeading recoveryKeyStatus(const SecuritySettings& settings) {
    if (!settings.hasRecoveryKey)
        return {"warning", "Kurtarma anahtarı oluşturulmadı",
                "Şifre Kurtarma aracı, güvenli bir kurtarma anahtarı olmadan çalışmaz.", theme::warning};
    // A key may be stored without a creation time, in which case a dash is shown.
    const QString createdAt =
        settings.recoveryKeyCreatedAt ? settings.recoveryKeyCreatedAt->toDisplay() : "-";
    return {"verified_user", "Kurtarma anahtarı hazır", "Son oluşturma: " + createdAt, theme::success};
}

QWidget* keyDisplay(const QString& key) {
    Label* label = text(key)->centered()->colored(theme::navy);
    QFont font = theme::font(24, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    label->setFont(font);
    // The key has 28 characters, "WEQ" and five times a hyphen with four symbols. It stays on one
    // line, so no break can be mistaken for part of it when it is copied by hand.
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return (new Card(label, 20))->colored(theme::page);
}

} // namespace

SecuritySettingsScreen::SecuritySettingsScreen(AppUser user)
    : Page("Oturum ve Şifre Kurtarma"),
      user_(std::move(user)),
      recoveryKey_(new Slot),
      timeout_(
          new ChoiceField({.label = "Hareketsizlik süresi",
                           .choices = timeoutChoices(),
                           .onChange = [this](const QString& minutes) { setTimeout(minutes.toInt()); }})) {
    timeout_->setFixedWidth(260);
    QBoxLayout* cards = column({
        recoveryKey_,
        section(
            {"lock_clock", "Otomatik Oturum Kilidi"},
            {text(
                 "Yönetim Merkezi bu süre boyunca kullanılmazsa giriş ekranına döner. Çağrı ekranı çalışmaya devam eder.",
                 TextStyle::Muted),
             timeout_}),
        section(
            {.icon = "build", .title = "Ayrı Şifre Kurtarma Aracı", .color = theme::muted},
            {text(
                "Proje klasöründeki SIFRE_KURTAR.cmd uygulama kapalıyken çalıştırılır. Önce veritabanı yedeği alır, kurtarma anahtarını doğrular ve yalnızca müdür/yönetici hesaplarının şifresini sıfırlar.",
                TextStyle::Muted)}),
    });
    // Made here and not in the initializer list, because it wraps the cards, which need
    // recoveryKey_ and timeout_ first.
    loadView_ = new LoadView(cards, "Ayarlar açılamadı:\n");
    setScrollingBody({loadView_});
    load();
}

void SecuritySettingsScreen::load() {
    loadView_->load([] { return SecuritySettingsRepository().getSettings(); },
                    [this](const SecuritySettings& settings) {
                        // Replaces the whole card, because its heading and its button label both
                        // depend on whether a key exists.
                        recoveryKey_->setContent(recoveryKeyCard(settings));
                        timeout_->setValue(QString::number(settings.sessionTimeoutMinutes));
                    });
}

QWidget* SecuritySettingsScreen::recoveryKeyCard(const SecuritySettings& settings) {
    // Every load makes a new button, so keyButton_ must be set again here; generateKey() marks
    // this one as busy.
    keyButton_ = filledButton(settings.hasRecoveryKey ? "Anahtarı Yenile" : "Anahtar Oluştur", "vpn_key",
                              [this] { askForNewKey(); });
    return card({row({grow(headingRow(recoveryKeyStatus(settings))), keyButton_})});
}

// Reloads whether or not saving worked. After a failure the field thus returns to the value that
// is really stored, instead of showing the refused one.
void SecuritySettingsScreen::setTimeout(int minutes) {
    Task(this)
        .failurePrefix("Oturum süresi kaydedilemedi:\n")
        .finally([this] { load(); })
        .run([user = user_, minutes] { SecuritySettingsRepository().setSessionTimeout(user, minutes); });
}

void SecuritySettingsScreen::askForNewKey() {
    const Question question = {
        .title = "Yeni Kurtarma Anahtarı",
        .text =
            "Yeni anahtar üretildiğinde eski kurtarma anahtarı hemen geçersiz olur. Anahtarı güvenli bir yerde saklamadan pencereyi kapatmayın.",
        .confirmLabel = "Yeni Anahtar Üret",
    };
    // Nothing changes until the question is confirmed, since a new key makes the old one useless
    // at once.
    confirm(this, question, [this] { generateKey(); });
}

void SecuritySettingsScreen::generateKey() {
    // The key is returned only after its record has been stored. If storing fails, no key is shown
    // and the earlier one stays valid. Hashing makes this slow, so both steps run inside the Task.
    const auto generateAndStore = [user = user_] {
        const RecoveryKeyResult result = RecoveryKeyService::generate();
        SecuritySettingsRepository().saveRecoveryKey(user, result.record);
        return result.key;
    };
    // The timeout field is disabled meanwhile because changing it ends in load(), which would
    // replace the card and with it the button this Task keeps busy.
    Task(this)
        .busy(keyButton_)
        .disables({timeout_})
        .failurePrefix("Anahtar oluşturulamadı:\n")
        .run(generateAndStore, [this](const QString& key) { showKey(key); });
}

// Shows the key for the one time it can be seen, as only its hash was stored. The text lives on in
// this dialog and its copy action, not in a member of the screen.
void SecuritySettingsScreen::showKey(const QString& key) {
    auto* dialog = new Dialog(this, "Kurtarma Anahtarını Saklayın", 660);
    const auto copy = [this, key] { copyToClipboard(this, key, "Kurtarma anahtarı panoya kopyalandı."); };
    dialog->setContent({
        text(
            "Bu anahtar veritabanında açık metin olarak saklanmaz ve bu pencere kapandıktan sonra tekrar gösterilemez."),
        keyDisplay(key),
        aligned(outlinedButton("Panoya Kopyala", "content_copy", copy), Qt::AlignHCenter),
        text(
            "Anahtarı okul bilgisayarında açık bir metin dosyasında bırakmayın. Yazdırılmış ve kilitli bir yerde saklanan kopya daha güvenlidir.",
            TextStyle::Strong)
            ->colored(theme::warning),
    });
    // No default button: the Enter that confirmed the question must not also close the only sight of the key.
    dialog->addButton(filledButton("Kaydettim ve Kapat", {}, [dialog] { dialog->dismiss(); }));
    // Leaves the button as the only way out, so that a stray key press or click cannot lose the
    // key.
    dialog->setClosedOnlyByItsButtons();
    // The card behind gets its new creation time once the dialog is gone.
    dialog->setOnDismissed([this] { load(); });
    dialog->open();
}

} // namespace merovia
