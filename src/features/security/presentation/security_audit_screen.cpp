/*
 * Shows the outcome of an audit check as four cards: the verdict, the counters, the data locations
 * and a note on what the check cannot prove. check() runs on opening and again from the refresh
 * button; each run fetches a new SecurityAudit and replaces the whole report.
 */
#include "features/security/presentation/security_audit_screen.h"

#include "features/security/data/security_audit_repository.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

// The verdict and its explanation fill the heading, so the section has no content of its own. The
// heading's color also tints the card, which keeps the two in step.
QWidget* verdictCard(const AuditIntegrityResult& result) {
    const SectionHeading verdict =
        result.isValid
            ? SectionHeading{"verified_user", "İşlem kaydı zinciri sağlam", result.message, theme::success}
            : SectionHeading{"gpp_bad", "İşlem kaydı zincirinde sorun var", result.message, theme::danger};
    return section(verdict, {})->colored(theme::surface, theme::tint(verdict.color, 0.5));
}

QWidget* countersCard(const AuditIntegrityResult& result) {
    Items chips = {
        new Chip({QString("%1 zincirlenmiş kayıt").arg(result.verifiedCount), theme::primary, "link"}),
        new Chip({QString("%1 eski kayıt").arg(result.legacyCount), theme::muted, "history"}),
    };
    // The third chip appears only when a broken record was found. With 120 verified records, 8 old
    // ones and a first broken id of 57, the card shows all three; an intact chain shows two.
    if (result.firstBrokenId)
        chips.push_back(
            new Chip({QString("İlk sorunlu kayıt: %1").arg(*result.firstBrokenId), theme::danger, "error"}));
    return card({wrap(chips)});
}

QWidget* locationsCard(const SecurityAudit& audit) {
    // Both rows share one name width, so that the paths line up.
    constexpr int nameWidth = 110;
    return section({"folder", "Dinamik veri konumları"},
                   {detailRow("Veri klasörü:", audit.dataFolder, nameWidth),
                    detailRow("Veritabanı:", audit.databaseFile, nameWidth)});
}

// Shown whatever the verdict is, so that a good result is not taken for more than it proves.
QWidget* limitsCard() {
    return section(
        {.icon = "info", .title = "Bütünlük zincirinin sınırı", .color = theme::muted},
        {text(
            "Bu denetim uygulama içindeki veya kazara yapılan değişiklikleri tespit etmeye yardımcı olur. Bilgisayarda tam yönetici yetkisi olan bir saldırgana karşı fiziksel veritabanı dosyasını tek başına korumaz.",
            TextStyle::Muted)});
}

} // namespace

SecurityAuditScreen::SecurityAuditScreen()
    : Page("Güvenlik ve Kayıt Bütünlüğü"),
      report_(new Slot),
      loadView_(new LoadView(report_, "Güvenlik denetimi açılamadı:\n")) {
    // Repeats the check without leaving the page.
    addTitleAction(iconButton("Yeniden denetle", "refresh", [this] { check(); }));
    setScrollingBody({loadView_});
    check();
}

void SecurityAuditScreen::check() {
    loadView_->load([] { return SecurityAuditRepository().check(); },
                    [this](const SecurityAudit& audit) {
                        // The cards are built anew from this result, so nothing from an earlier
                        // check stays on the page.
                        report_->setContent(
                            column({verdictCard(audit.integrity), countersCard(audit.integrity),
                                    locationsCard(audit), limitsCard()}));
                    });
}

} // namespace merovia
