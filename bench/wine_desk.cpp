#include "bench/wine_desk.h"

#include "bench/wine.h"
#include "data/database/database_service.h"
#include "features/announcements/data/announcement_settings_repository.h"
#include "ui/theme.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

namespace merovia::bench {
namespace {

void xdotool(const QStringList& arguments) {
    QProcess process;
    process.start("xdotool", arguments);
    process.waitForFinished(5000);
}

QImage screen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

bool holds(const QImage& image, const QColor& color) {
    const QRgb wanted = color.rgb();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xFF000000u) == wanted)
                return true;
        }
    }
    return false;
}

/// Grabs the screen until it differs from `before`, and answers when it first did.
std::optional<std::chrono::steady_clock::time_point> firstChangeFrom(const QImage& before, Samples& grabs) {
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 5000) {
        const auto start = std::chrono::steady_clock::now();
        const bool changed = screen() != before;
        const auto end = std::chrono::steady_clock::now();
        grabs.add(std::chrono::duration_cast<Milliseconds>(end - start));
        if (changed)
            return end;
    }
    return std::nullopt;
}

} // namespace

DeskReadTimings timeCardReadsUnderWine(const QString& programFolder, const std::vector<DeskPupil>& pupils,
                                       int reads) {
    DeskReadTimings timings;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !QFileInfo::exists(programFolder + "/tavrin.exe"))
        return timings;
    // Announcements on, as a school has them (the memory figure before switches them off): each call starts
    // Wine's PowerShell, which runs nothing, so the reads also show whether that start holds up the paint.
    AnnouncementSettings announcements = AnnouncementSettingsRepository().load();
    announcements.enabled = true;
    AnnouncementSettingsRepository().save(announcements);
    const WineInstallation wine(programFolder);
    QProcessEnvironment environment = wine.environment();
    environment.insert("MEROVIA_HOME", windowsPath(qEnvironmentVariable("MEROVIA_HOME")));
    // The desk owns the database while it runs: two systems' locks do not meet.
    DatabaseService::instance().close();
    QProcess desk;
    desk.setProcessEnvironment(environment);
    desk.start("wine", {programFolder + "/tavrin.exe", "--unit"});

    QElapsedTimer ready;
    ready.start();
    while (ready.elapsed() < 60'000 && !holds(screen(), ui::theme::success))
        QThread::msleep(50);
    // The reader's characters, then a screen at rest, then the Enter that is timed.
    const int count = std::min<int>(reads, static_cast<int>(pupils.size()));
    for (int index = 0; index < count; ++index) {
        xdotool({"type", "--delay", "1", pupils[static_cast<size_t>(index)].value});
        QThread::msleep(150);
        const QImage before = screen();
        const auto pressed = std::chrono::steady_clock::now();
        xdotool({"key", "Return"});
        if (const auto changed = firstChangeFrom(before, timings.grab))
            timings.reads.add(std::chrono::duration_cast<Milliseconds>(*changed - pressed));
        else
            ++timings.missed;
        QThread::msleep(150);
    }
    desk.kill();
    desk.waitForFinished();
    return timings;
}

} // namespace merovia::bench
