#include "runner/launch_options.h"

#include <QSet>

namespace merovia {

LaunchOptions LaunchOptions::fromArguments(const QStringList& arguments) {
    const QSet<QString> given(arguments.begin(), arguments.end());
    const bool terminal = given.intersects({"--sifre-terminali", "--password-terminal", "--terminal"});
    const bool callScreen = given.intersects({"--unit", "--cagri-ekrani", "--unit-mode"});
    const bool teacher = given.intersects({"--ogretmen", "--teacher", "--teacher-mode"});

    LaunchOptions options = {"Merovia - Yonetim", R"(Local\Merovia_Yonetim_V1)"};
    if (terminal)
        options = {"Merovia - Sifre Terminali", R"(Local\Merovia_SifreTerminali_V1)"};
    else if (teacher)
        options = {"Merovia - Ogretmen Modulu", R"(Local\Merovia_Ogretmen_V1)"};
    else if (callScreen)
        options = {"Merovia - Cagri Ekrani", R"(Local\Merovia_CagriEkrani_V1)"};
    options.isKiosk = terminal || callScreen;
    options.isTrayMode = terminal || callScreen || teacher;
    return options;
}

} // namespace merovia
