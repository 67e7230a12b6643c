#pragma once

namespace merovia {

/// Does for a call computer that is left on for days what its start does once a day: each look closes the
/// calls left open for more than 12 hours, and the first look of a new day makes that day's verified backup.
/// The looks run on a thread of their own, apart from the UI thread and from the reads at the desk.
class DeskUpkeep {
public:
    /// Optimises the database and makes today's backup, unless this process has made it already. A failure is
    /// logged under "VERITABANI_GUNLUK_YEDEK" and the next look tries again. The start-up step is this too.
    static void makeDailyBackup();

    /// Looks once a period from now on. For the UI thread; a second start does nothing.
    static void start();

    /// Waits a little for a look that is running, and forgets the day of the last backup.
    static void stop();
};

} // namespace merovia
