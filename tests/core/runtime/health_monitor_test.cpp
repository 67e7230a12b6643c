/*
 * Tests the watch over a running program: a heartbeat file rewritten at short intervals, a daily
 * CSV history of memory use, and the log entries about both. The fake clock decides what time is
 * written and when a report is due again, while the beats themselves run in real time, so tests
 * wait for their effect. The history is also driven directly, without the monitor.
 */
#include "base/files.h"
#include "base/json.h"
#include "core/runtime/memory_history.h"
#include "core/runtime/periods.h"
#include "core/runtime/runtime_health_monitor.h"
#include "data/application_paths.h"
#include "os/resources.h"
#include "support/test.h"

namespace merovia::test {
namespace {

constexpr qint64 megabyte = 1024 * 1024;

class HealthMonitor : public SchoolTest {
protected:
    // Runs before the members and the base class are destroyed, so no beat outlives the clock and
    // folders of its test, even after a failed assertion.
    ~HealthMonitor() override { RuntimeHealthMonitor::stop(); }

    Json heartbeat() const { return tryParseJson(readFile(heartbeatPath)).value(); }
    QStringList historyLines() const {
        return QString(readFile(historyPath)).split('\n', Qt::SkipEmptyParts);
    }

    FakeClock clock;
    QDir logs = ApplicationPaths::logsFolder();
    QString heartbeatPath = logs.filePath("runtime_heartbeat_cagri_ekrani.json");
    QString historyPath = logs.filePath("saglik_20260309.csv");
};

TEST_F(HealthMonitor, BeatsAndSamplesRealMemoryUntilItIsStopped) {
    periods().heartbeat = 5ms;
    RuntimeHealthMonitor::start("cagri_ekrani");
    // A second start while the monitor runs changes nothing: there is one heartbeat file, and the
    // history names the first session.
    RuntimeHealthMonitor::start("sifre_terminali");
    EXPECT_EQ(logs.entryList({"runtime_heartbeat_*"}).size(), 1);
    EXPECT_EQ(heartbeat()["pid"], QCoreApplication::applicationPid());
    EXPECT_THAT(historyLines(), testing::ElementsAre("timestamp,session,pid,rss_bytes,peak_rss_bytes",
                                                     Holds("2026-03-09T14:05:00.000,cagri_ekrani,")));

    const qint64 before = os::residentMemoryBytes();
    // Filling the block touches all its pages, so they count as resident. Asking for 60 of the 64
    // megabytes leaves room for memory freed meanwhile.
    const QByteArray ballast(64 * megabyte, 'x');
    clock.advance(30s);
    ASSERT_TRUE(waitUntil([&] { return heartbeat()["rss_bytes"] > before + 60 * megabyte; }));
    ASSERT_TRUE(waitUntil([&] { return heartbeat()["timestamp"] == "2026-03-09T14:05:30.000"; }));
    EXPECT_GT(RuntimeHealthMonitor::peakRssBytes(), before + 60 * megabyte);

    RuntimeHealthMonitor::stop();
    // The wait is expected to run out: the file is gone after stopping and no late beat brings it
    // back.
    EXPECT_FALSE(waitUntil([&] { return QFile::exists(heartbeatPath); }, 50ms));
}

TEST_F(HealthMonitor, AHeartbeatThatCannotBeWrittenIsLoggedOnceAnHour) {
    periods().heartbeat = 1ms;
    // A folder in the place of the heartbeat file makes every attempt to write it fail.
    ensureFolder(heartbeatPath);
    RuntimeHealthMonitor::start("cagri_ekrani");
    const auto isLoggedTwice = [] { return errorLog().count("HEARTBEAT_YAZMA") == 2; };
    // One second short of an hour the second entry must not appear, although many beats have
    // failed by then. The next second completes the 3600.
    clock.advance(3599s);
    EXPECT_FALSE(waitUntil(isLoggedTwice, 50ms));
    clock.advance(1s);
    EXPECT_TRUE(waitUntil(isLoggedTwice));
}

TEST_F(HealthMonitor, HighMemoryIsReportedEveryHalfHour) {
    MemoryHistory history("cagri_ekrani");
    // One byte below the threshold is still no reason to report.
    history.record({768 * megabyte - 1, 900 * megabyte});
    EXPECT_EQ(errorLog(), "");
    // Seven samples fall at 0, 300 and so on up to 1800 seconds. The first is reported and so is
    // the last, half an hour later, which makes two.
    for (int sample = 0; sample <= 6; ++sample) {
        history.record({768 * megabyte, 900 * megabyte});
        clock.advance(300s);
    }
    EXPECT_EQ(errorLog().count("Kategori : RAM_UYARI\nAyrinti  : AnlikMB=768; ZirveMB=900; EsikMB=768"), 2);
}

TEST_F(HealthMonitor, TheHistoryIsRotatedAndPruned) {
    for (int day = 1; day <= 8; ++day) {
        QFile old(logs.filePath(QString("saglik_2020010%1.csv").arg(day)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) &&
                    old.setFileTime(QDate(2020, 1, day).startOfDay(), QFile::FileModificationTime));
    }
    // This is 32 bytes short of 2 MiB, less than one history line takes. The full file is expected
    // under a name with the time, and a new one begins with its header and a single line.
    writeFileAtomically(historyPath, QByteArray(2'097'120, 'x'));
    MemoryHistory("cagri_ekrani").record({1, 2});

    EXPECT_EQ(historyLines().size(), 2);
    // Of ten files seven remain: the current one, the one just rotated and the five youngest old
    // ones. Those of 1 to 3 January are gone.
    EXPECT_EQ(
        logs.entryList(QDir::Files).join(' '),
        "saglik_20200104.csv saglik_20200105.csv saglik_20200106.csv saglik_20200107.csv saglik_20200108.csv "
        "saglik_20260309.csv saglik_20260309_140500.csv");
}

} // namespace
} // namespace merovia::test
