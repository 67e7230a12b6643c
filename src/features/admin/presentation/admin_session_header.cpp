/*
 * Lays out the session strip with its two buttons, and leaves the line with role and lock time
 * empty until setTimeoutMinutes is called.
 */
#include "features/admin/presentation/admin_session_header.h"

#include "ui/kit.h"

namespace merovia {

using namespace ui;

AdminSessionHeader::AdminSessionHeader(QString role, Callback onChangePassword, Callback onLock)
    : role_(std::move(role)), details_(text({}, TextStyle::Caption)) {
    setPalette(QPalette(theme::surface, theme::surface));
    // A plain widget does not paint its palette's background unless this is set.
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QBoxLayout* content = row({
        iconBadge("verified_user", theme::success, 34),
        grow(column({stretch(), text("Yönetim oturumu", TextStyle::Strong), details_, stretch()}, 0)),
        textButton("Şifre Değiştir", "password", std::move(onChangePassword)),
        tonalButton("Kilitle", "lock", std::move(onLock)),
    });
    setLayout(column({box(content, {theme::pagePadding, 7, theme::pagePadding, 7}), divider()}, 0));
}

void AdminSessionHeader::setTimeoutMinutes(int minutes) {
    // The whole line is written anew each time, so this can be called again whenever the limit
    // changes.
    details_->setText(QString("Yetki: %1 • Otomatik kilit: %2 dk").arg(AppRoles::label(role_)).arg(minutes));
}

} // namespace merovia
