#include "app/desk_upkeep.h"
#include "app/lifecycle.h"
#include "core/recovery/database_maintenance_service.h"
#include "core/runtime/periods.h"
#include "data/database/database_service.h"
#include "os/resources.h"
#include "support/school_data.h"
#include "support/test.h"

#include <QDir>

#include <thread>

namespace merovia::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A call computer that is left on: its start-up, then the hours and days it runs through.
class RunningDesk : public SchoolTest {
protected:
    RunningDesk() { periods().deskUpkeepLook = 10ms; }

    ~RunningDesk() override {
        if (isRunning_)
            shutDown();
    }

    void startDesk() {
        DatabaseService::instance().close();
        ASSERT_TRUE(startUp(AppLaunchMode::fromArguments({"--unit"})));
        isRunning_ = true;
    }

    /// The backups, each as "name healthy|damaged", by name.
    static QStringList backups() {
        QStringList found;
        const QDir folder(DatabaseMaintenanceService::databaseBackupFolder());
        for (const QString& name : folder.entryList({"*.db"}, QDir::Files, QDir::Name)) {
            const bool isHealthy =
                DatabaseMaintenanceService::inspectDatabaseFile(folder.filePath(name)).isHealthy;
            found << name + (isHealthy ? " healthy" : " damaged");
        }
        return found;
    }

    /// Lets the desk look a few times at the time that the clock shows now.
    static void letTheDeskLook() {
        for (int look = 0; look < 5; ++look)
            std::ignore = waitUntil([] { return false; }, 15ms);
    }

    FakeClock clock{"2026-03-09T21:00:00"};

private:
    bool isRunning_ = false;
};

TEST_F(RunningDesk, EveryNewDayGetsItsVerifiedBackupAndYesterdaysOpenCallIsClosed) {
    const Id pupil = addStudent({.cardUid = "04A1B2C3"}).id;
    const Id evening = addCall(pupil, {.createdAt = Clock::now() - 1h});
    startDesk();
    letTheDeskLook();
    EXPECT_THAT(backups(), ElementsAre("merovia_20260309.db healthy"));

    clock.advance(3h + 30min);
    EXPECT_TRUE(waitUntil([] { return backups().size() == 2; })) << backups().join(", ");
    letTheDeskLook();
    EXPECT_EQ(database().text("SELECT status FROM calls WHERE id = ?", {evening}), "EKRANDA_GOSTERILDI");

    // By the morning the evening's call has been open for twelve hours, and the desk closes it unasked.
    clock.advance(8h);
    EXPECT_TRUE(waitUntil([&] {
        return database().text("SELECT status FROM calls WHERE id = ?", {evening}) == "ZAMAN_ASIMI";
    }));
    EXPECT_EQ(count("call_events WHERE event_type = 'ZAMAN_ASIMI' AND "
                    "details = '12 saatten eski açık çağrı başlangıç bakımında kapatıldı.'"),
              1);

    clock.advance(16h);
    EXPECT_TRUE(waitUntil([] { return backups().size() == 3; })) << backups().join(", ");
    letTheDeskLook();
    EXPECT_THAT(backups(), ElementsAre("merovia_20260309.db healthy", "merovia_20260310.db healthy",
                                       "merovia_20260311.db healthy"));
    EXPECT_EQ(errorLog(), "");
}

TEST_F(RunningDesk, TheSecondDeskOfAPcWaitsForTheDailyBackupThatTheFirstIsMaking) {
    addStudent();
    // The other desk process holds the backup while it makes it.
    auto otherDesk = os::LockFile::tryAcquire(
        DatabaseMaintenanceService::databaseBackupFolder() + "/daily_backup.lock", "PID=1");
    ASSERT_TRUE(otherDesk);
    std::thread thisDesk(DeskUpkeep::makeDailyBackup);
    std::this_thread::sleep_for(300ms);
    EXPECT_THAT(backups(), IsEmpty());

    otherDesk.reset();
    thisDesk.join();
    EXPECT_THAT(backups(), ElementsAre("merovia_20260309.db healthy"));
    EXPECT_EQ(errorLog(), "");
    DeskUpkeep::stop();
}

} // namespace
} // namespace merovia::test
