#include "app/startup_failure_screen.h"

#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

QWidget* logLocation(const OptionalText& path) {
    if (isBlank(path))
        return nullptr;
    return card({text("Hata günlüğü:", TextStyle::Strong), new SelectableText(*path)})->colored(theme::page);
}

constexpr const char* withLog =
    "Veriler değiştirilmedi. Programı kapatıp tekrar açın; sorun sürerse yukarıdaki log dosyasını paylaşın.";
// A folder that cannot be written keeps no log either.
constexpr const char* withoutLog =
    "Veriler değiştirilmedi. Programı kapatıp tekrar açın; sorun sürerse bu ekrandaki iletiyi paylaşın.";

} // namespace

StartupFailureScreen::StartupFailureScreen(const QString& startupError, const OptionalText& startupLogPath)
    : Page("Merovia") {
    QBoxLayout* message = column(
        {
            aligned(new IconView("health_and_safety", theme::danger, 64), Qt::AlignHCenter),
            text("Program güvenli biçimde durduruldu", TextStyle::Headline)->centered(),
            text(startupError)->centered(),
            logLocation(startupLogPath),
            text(isBlank(startupLogPath) ? withoutLog : withLog, TextStyle::Muted)->centered(),
        },
        theme::cardPadding);
    setBody(scrolling(column({stretch(), centered(new Card(message, 32), 760), stretch()})));
}

} // namespace merovia
