#include "core/platform/app_launch_mode.h"

#include <QRegularExpression>
#include <QSet>

namespace merovia {

AppLaunchMode AppLaunchMode::fromArguments(const QStringList& arguments) {
    QSet<QString> given;
    for (const QString& argument : arguments)
        given.insert(argument.trimmed().toLower());

    AppLaunchMode mode;
    mode.passwordTerminal = given.intersects({"--sifre-terminali", "--password-terminal", "--terminal"});
    mode.callScreen = mode.passwordTerminal || given.intersects({"--unit", "--cagri-ekrani", "--unit-mode"});
    mode.teacherModule = given.intersects({"--ogretmen", "--teacher", "--teacher-mode"});
    mode.remoteManagement = given.intersects({"--remote-admin", "--yonetim-uzak", "--director-mode"});
    return mode;
}

QString AppLaunchMode::key() const {
    if (passwordTerminal)
        return "sifre_terminali";
    if (teacherModule)
        return "ogretmen_modulu";
    if (remoteManagement)
        return "uzak_yonetim";
    return callScreen ? "cagri_ekrani" : "yonetim";
}

QString AppLaunchMode::title() const {
    if (passwordTerminal)
        return "Merovia - Şifre Terminali";
    if (teacherModule)
        return "Merovia - Öğretmen Modülü";
    return callScreen ? "Merovia - Çağrı Ekranı" : "Merovia - Yönetim";
}

QString safeSessionName(const QString& modeKey) {
    return modeKey.trimmed().toLower().replace(QRegularExpression("[^a-z0-9_]+"), "_");
}

} // namespace merovia
