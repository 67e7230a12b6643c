/*
 * Checks how transactions behave when they nest, fail or meet another thread or connection, how
 * database errors are worded, and how the school's folder and file are found. The transaction
 * tests share a table of unique texts, so adding one twice is a ready-made failure, and what
 * remains in it tells which work was kept. The path tests build small folder trees under the
 * fixture's own path.
 */
#include "base/files.h"
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "support/test.h"

#include <thread>

namespace merovia::test {
namespace {

class Transactions : public SchoolTest {
protected:
    Transactions() { database().executeScript("CREATE TABLE notes (text TEXT UNIQUE)"); }

    static void add(const QString& text) { database().insert("notes", {{"text", text}}); }
    // GROUP_CONCAT over no rows gives NULL, which becomes an empty text.
    static QString stored() { return database().text("SELECT GROUP_CONCAT(text) FROM notes").value_or(""); }
};

TEST_F(Transactions, AFailedInnerOneUndoesOnlyItself) {
    database().transaction([] {
        add("a");
        try {
            database().transaction([] {
                add("b");
                // "a" exists already from the outer transaction, so this fails and takes "b" with
                // it. The outer one catches the error, goes on and keeps "a" and "c".
                add("a");
            });
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.isDuplicate("notes.text"));
        }
        add("c");
    });
    EXPECT_EQ(stored(), "a,c");
}

TEST_F(Transactions, NothingIsStoredAfterSqliteRolledBackByItself) {
    const auto work = [] {
        add("a");
        // OR ROLLBACK makes SQLite end the whole transaction, not just the statement. Without a
        // check the following "b" would run outside any transaction and be stored by itself.
        EXPECT_THROW(database().execute("INSERT OR ROLLBACK INTO notes VALUES ('a')"), DatabaseError);
        add("b");
    };
    EXPECT_THROW(database().transaction(work), DatabaseError);
    // A later write must work as usual, which shows that the failed transaction left the
    // connection usable.
    add("c");
    EXPECT_EQ(stored(), "c");
}

TEST_F(Transactions, AnotherThreadNeverLandsInsideOne) {
    // The thread is declared outside the work so that it outlives the exception; destroying a
    // thread that was not joined would end the program.
    std::thread other;
    const auto work = [&other] {
        add("mine");
        other = std::thread([] { add("theirs"); });
        // The pause gives the other thread time to try its insert while the transaction is open.
        // Had it landed inside, the rollback would have removed "theirs" as well.
        std::this_thread::sleep_for(50ms);
        throw StateError("Vazgeçildi.");
    };
    EXPECT_THROW(database().transaction(work), StateError);
    other.join();
    EXPECT_EQ(stored(), "theirs");
}

TEST_F(Transactions, ARefusalIsToldInTurkishAndInSqlitesWordsOnlyToTheLog) {
    add("a");
    Database other(ApplicationPaths::databaseFile(), Database::Access::ReadWrite);
    // Without a timeout the second connection fails at once instead of waiting for the lock that
    // "b" holds.
    other.execute("PRAGMA busy_timeout = 0");
    const std::pair<std::function<void()>, const char*> refusals[] = {
        {[] {
             database().execute("INSERT INTO student_attendance (student_id, attendance_date, status, "
                                "created_at, updated_at) VALUES (99, '2026-03-09', 'GELDI', '', '')");
         },
         "FOREIGN KEY constraint failed"},
        {[] { add("a"); }, "UNIQUE constraint failed: notes.text"},
        {[&other] {
             database().transaction([&other] {
                 add("b");
                 other.execute("INSERT INTO notes VALUES ('c')");
             });
         },
         "database is locked"},
    };
    const QStringList expected = {
        "Kayıt başka bir pencerede silinmiş veya değiştirilmiş. Listeyi yenileyip tekrar deneyin.",
        "Aynı bilgilerle bir kayıt zaten var. Listeyi yenileyip tekrar deneyin.",
        "Veritabanına şu anda başka bir pencere veya program yazıyor. Biraz sonra tekrar deneyin.",
    };
    for (int index = 0; index < std::ssize(refusals); ++index) {
        const auto& [refuse, sqliteText] = refusals[index];
        try {
            refuse();
            ADD_FAILURE() << sqliteText;
        } catch (...) {
            // This reads the exception being handled, so it has to be called inside the catch
            // block.
            const Failure failure = Failure::current();
            EXPECT_EQ(failure.message(), expected[index]);
            EXPECT_EQ(failure.detail(), QString("SQLite: ") + sqliteText);
            EXPECT_THAT(failure.trace(), Holds(sqliteText));
        }
    }
    // The refused "b" and "c" have left nothing behind.
    EXPECT_EQ(stored(), "a");
}

using Paths = SchoolTest;

TEST_F(Paths, APortableInstallationOrProjectTreeIsFoundWithinTwelveFolders) {
    writeFileAtomically(ensureFolder(path("portable/data/database")) + "/merovia.db", "");
    // From folder 11 up to "portable" there are 11 + 1 = 12 folders, the last that are searched;
    // starting from folder 12 makes it 13.
    EXPECT_EQ(ApplicationPaths::findProjectRoot(path("portable/1/2/3/4/5/6/7/8/9/10/11")), path("portable"));
    EXPECT_EQ(ApplicationPaths::findProjectRoot(path("portable/1/2/3/4/5/6/7/8/9/10/11/12")), std::nullopt);
    EXPECT_EQ(ApplicationPaths::findProjectRoot(path("tree/Apps/TAVRIN/build")), path("tree"));
}

TEST_F(Paths, AFailedOpenIsTriedAgain) {
    writeFileAtomically(path("school"), "a file where the folder should be");
    EXPECT_THROW(database(), FileError);
    QFile::remove(path("school"));
    // The first failure must not be remembered: once the file in the way is gone, the next use
    // opens the database anew.
    EXPECT_EQ(count("students"), 0);
    EXPECT_EQ(DatabaseService::instance().getDatabasePath(), path("school/data/database/merovia.db"));
}

} // namespace
} // namespace merovia::test
