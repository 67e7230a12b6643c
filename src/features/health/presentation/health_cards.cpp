#include "features/health/presentation/health_cards.h"

#include "core/runtime/disk_space_service.h"
#include "core/runtime/memory_history.h"
#include "features/health/domain/byte_size.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

enum class Judgement { None, Good, Warning };

Judgement judge(bool isGood) {
    return isGood ? Judgement::Good : Judgement::Warning;
}

struct Reading {
    QString icon;
    QString label;
    QString value;
    Judgement judgement = Judgement::None;
};

Card* inset(const Item& content) {
    return (new Card(content, theme::gap))->colored(theme::tint(theme::primary, 0.04), theme::divider);
}

Card* readingTile(const Reading& reading) {
    Label* value = text(reading.value, TextStyle::Strong);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QColor color = theme::primary;
    if (reading.judgement != Judgement::None) {
        color = reading.judgement == Judgement::Good ? theme::success : theme::danger;
        value->colored(color);
    }
    return inset(row({iconBadge(reading.icon, color, 36),
                      grow(column({text(reading.label, TextStyle::Caption), value}, 0))}));
}

/// A file with a line about it, and perhaps a button.
QBoxLayout* fileLine(const QString& icon, const QString& name, const QString& note,
                     Button* button = nullptr) {
    return row({new IconView(icon, theme::muted),
                grow(column({text(name, TextStyle::Strong), text(note, TextStyle::Caption)}, 0)), button});
}

QBoxLayout* divided(const Items& lines, const QString& emptyText) {
    Items items;
    for (const Item& line : lines)
        items.insert(items.end(), {divider(), line});
    return column(lines.empty() ? Items{text(emptyText, TextStyle::Muted)} : items, theme::smallGap + 2);
}

QString describe(const FolderUsageInfo& usage) {
    return QString("%1 dosya / %2").arg(usage.fileCount).arg(formatBytes(usage.totalBytes));
}

Reading databaseReading(const SystemHealthSnapshot& snapshot) {
    const QString state = snapshot.integrityOk
                              ? QString("Sağlıklı (%1)").arg(formatBytes(snapshot.databaseSizeBytes))
                              : "Sorunlu: " + snapshot.integrityMessage;
    return {"storage", "Veritabanı", state, judge(snapshot.integrityOk)};
}

Reading diskReading(const std::optional<qint64>& freeBytes) {
    return {"pie_chart", "Boş disk alanı", freeBytes ? formatBytes(*freeBytes) : "Ölçülemedi",
            freeBytes ? judge(*freeBytes >= DiskSpaceService::criticalFreeBytes) : Judgement::None};
}

Card* overviewCard(const SystemHealthSnapshot& snapshot, const HealthCommands& commands) {
    const Items tiles = {
        readingTile(databaseReading(snapshot)),
        readingTile(diskReading(snapshot.freeDiskBytes)),
        readingTile({"photo_library", "Çağrı fotoğrafları", describe(snapshot.photoUsage)}),
        readingTile({"description", "Log klasörü", describe(snapshot.logUsage)}),
    };
    // What SQLite says of a damaged file needs the whole width.
    const int columns = snapshot.integrityOk ? 4 : 1;
    return section({"health_and_safety", "Genel Durum"},
                   {grid(tiles, 205, columns),
                    wrap({filledButton("Şimdi Doğrulanmış Yedek Al", "backup", commands.createBackup),
                          outlinedButton("Veritabanı Konumunu Aç", "folder_open",
                                         std::bind_front(commands.openFolder, snapshot.databasePath))})});
}

Card* pendingRestoreCard(const std::optional<PendingDatabaseRestore>& restore,
                         const HealthCommands& commands) {
    const QString title = "Bekleyen Geri Yükleme";
    if (!restore)
        return section({"restore", title, "Bir sonraki açılış için bekleyen geri yükleme yok."}, {});
    Button* cancel = outlinedButton("Bekleyen Geri Yüklemeyi İptal Et", "cancel", commands.cancelRestore);
    return section({.icon = "restore", .title = title, .color = theme::warning},
                   {detailRow("Yedek", restore->sourceName),
                    detailRow("Hazırlanma", restore->scheduledAt.toDisplay()),
                    wrap({cancel->colored(theme::danger)})})
        ->colored(theme::surface, theme::warning);
}

Card* backupsCard(const std::vector<DatabaseBackupInfo>& backups, const HealthCommands& commands) {
    Items lines;
    for (const DatabaseBackupInfo& backup : backups) {
        Button* restore = outlinedButton("Geri Yükle", "settings_backup_restore",
                                         std::bind_front(commands.scheduleRestore, backup));
        restore->setAccessibleDescription(backup.fileName);
        lines.push_back(fileLine("inventory_2", backup.fileName,
                                 backup.modifiedAt.toDisplay() + " • " + formatBytes(backup.sizeBytes),
                                 restore));
    }
    return section({"backup", "Veritabanı Yedekleri"},
                   {divided(lines, "Henüz veritabanı yedeği bulunmuyor.")});
}

QString describe(const HeartbeatInfo& heartbeat) {
    const QString signal =
        "Son sinyal: " + (heartbeat.timestamp ? heartbeat.timestamp->toDisplay() : "okunamadı");
    return heartbeat.rssBytes ? signal + " • RAM " + formatBytes(*heartbeat.rssBytes) : signal;
}

Card* memoryCard(const SystemHealthSnapshot& snapshot, const HealthCommands& commands) {
    Items lines;
    for (const HeartbeatInfo& heartbeat : snapshot.heartbeats)
        lines.push_back(fileLine("monitor_heart", heartbeat.fileName, describe(heartbeat)));
    return section({"memory", "RAM ve Çalışma Gözetimi"},
                   {grid({readingTile({"speed", "Anlık RAM", formatBytes(snapshot.currentRssBytes)}),
                          readingTile({"trending_up", "Oturum zirvesi", formatBytes(snapshot.peakRssBytes),
                                       judge(snapshot.peakRssBytes < MemoryHistory::warningBytes)})},
                         205, 2),
                    divided(lines, "Aktif watchdog heartbeat dosyası bulunmuyor."),
                    wrap({outlinedButton("Veri ve Log Klasörünü Aç", "folder_open",
                                         std::bind_front(commands.openFolder, snapshot.dataRootPath))})});
}

Card* trialToolsCard(const HealthCommands& commands) {
    Button* reset = outlinedButton("Deneme Verilerini Sifirla", "delete_forever", commands.scheduleTestReset);
    return section(
        {.icon = "science", .title = "Deneme Asamasi Araclari", .color = theme::danger},
        {text(
             "Bu bolum yalniz deneme kurulumu icindir. Veri kaybi kabul ediliyorsa bozuk veya karisik test kayitlarini tek adimda temiz bir veritabanina dondurur."),
         wrap({reset->colored(theme::danger)}),
         text(R"(Harici RAM ve cokme test araclari proje klasorundeki tools\diagnostics klasorune kurulur.)",
              TextStyle::Caption)});
}

} // namespace

Items healthCards(const SystemHealthSnapshot& snapshot, const HealthCommands& commands) {
    return {
        overviewCard(snapshot, commands),
        pendingRestoreCard(snapshot.pendingRestore, commands),
        backupsCard(snapshot.backups, commands),
        memoryCard(snapshot, commands),
        trialToolsCard(commands),
    };
}

} // namespace merovia
