/*
 * Checks that a new database file gets the full schema and seeds, and that files left by older
 * versions reach the same schema with their rows intact. Most tests first build a file through a
 * connection of their own, stopped at a chosen version, and then call database(), whose opening
 * runs the upgrade. The old file must therefore be complete before the first call to database() in
 * a test.
 */
#include "data/application_paths.h"
#include "data/database/database_service.h"
#include "data/database/schema.h"
#include "data/database/schema_steps.h"
#include "support/processes.h"
#include "support/test.h"

namespace merovia::test {
namespace {

class Schema : public SchoolTest {
protected:
    /// Makes the school's file as that version left it, and stores `rows` in it.
    static void createAtVersion(int version, const std::string& rows = {}) {
        // This connection closes when the function returns, so the service later opens a file that
        // nobody else holds.
        Database old(ApplicationPaths::databaseFile(), Database::Access::Create);
        schema::upgrade(old, version);
        old.executeScript(rows);
    }

    static QString definitionOf(Database& database) {
        // Sorting by name makes two schemas comparable whatever order their parts were created in.
        return *database.text("SELECT GROUP_CONCAT(sql) FROM (SELECT sql FROM sqlite_master ORDER BY name)");
    }

    // The query must call its column "value". Rows where it is NULL drop out of the result.
    static QString values(const std::string& query) {
        return database().text("SELECT GROUP_CONCAT(value, ' ') FROM (" + query + ")").value_or("");
    }
};

// The first pupil's class is written untidily, as ' 5 ' and 'a', and the second pupil has no card;
// the upgrade tests rely on both.
constexpr const char* twoPupils = R"(
    INSERT INTO students (id, first_name, last_name, class_name, branch_name, created_at, updated_at)
    VALUES (1, 'Ece', 'Işık', ' 5 ', 'a', 't', 't'), (2, 'Can', 'Gür', '6', 'B', 't', 't');
    INSERT INTO cards (student_id, card_uid, created_at) VALUES (1, 'A1B2', 't');)";

TEST_F(Schema, ANewFileHasEveryTableAndSeed) {
    // On 30 June 2025 the school year is still 2024-2025, which the seeded setting must show.
    const FakeClock clock("2025-06-30T23:00:00");
    EXPECT_EQ(schema::versionOf(database()), schema::currentVersion);
    EXPECT_EQ(count("sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), 32);
    EXPECT_EQ(count("system_settings"), 21);
    EXPECT_EQ(count("system_settings WHERE setting_value = '2024-2025'"), 1);
    EXPECT_EQ(count("app_security_settings WHERE session_timeout_minutes = 15"), 1);
    EXPECT_EQ(database().text("PRAGMA journal_mode"), "wal");
    // No pupil has the id 9, so the insert fails only if foreign keys are enforced.
    EXPECT_THROW(
        database().execute("INSERT INTO cards (student_id, card_uid, created_at) VALUES (9, 'X', 't')"),
        DatabaseError);
}

TEST_F(Schema, EveryOlderVersionUpgradesToTheSameSchemaAndKeepsItsRows) {
    const QString fresh = definitionOf(database());
    for (int version = 1; version < schema::currentVersion; ++version) {
        SCOPED_TRACE(version);
        // The service must let go of the file before it is removed, or the next database() call
        // would go on using the old connection.
        DatabaseService::instance().close();
        QFile::remove(ApplicationPaths::databaseFile());
        createAtVersion(version, twoPupils);

        EXPECT_EQ(definitionOf(database()), fresh);
        EXPECT_EQ(schema::versionOf(database()), schema::currentVersion);
        EXPECT_EQ(
            values("SELECT last_name AS value FROM students UNION ALL SELECT card_uid FROM cards ORDER BY 1"),
            "A1B2 Gür Işık");
    }
}

TEST_F(Schema, OldDataIsCarriedForward) {
    createAtVersion(4, std::string(twoPupils) + R"(
        INSERT INTO school_classes (id, level, branch, created_at, updated_at) VALUES (7, '5', 'A', 't', 't');
        UPDATE system_settings SET setting_value = '800' WHERE setting_key = 'photo_max_count';)");

    // Pupil 1 matches class 7 once spaces and case are ignored ("5" and "A"). Pupil 2 is in 6 B,
    // which has no class, and stays without one.
    EXPECT_EQ(values("SELECT COALESCE(class_id, '-') AS value FROM students ORDER BY id"), "7 -");
    // One order is expected, for the pupil without a card; pupil 1 already has A1B2 and gets none.
    EXPECT_EQ(values(R"(SELECT order_no || '/' || order_type || '/' || event_type AS value
                        FROM card_orders o JOIN card_order_events e ON e.order_id = o.id)"),
              "KRT-MIG-2/YENI_KAYIT/GECIS_KAYDI");
    // A value that the school changed must not be reset to the seeded one.
    EXPECT_EQ(count("system_settings WHERE setting_value = '800'"), 1);
}

TEST_F(Schema, TeachersGetTheFirstFreeLoginCodes) {
    createAtVersion(13, R"(
        ALTER TABLE staff_members ADD COLUMN remote_login_code TEXT;
        INSERT INTO staff_members (id, staff_type, first_name, last_name, created_at, updated_at, remote_login_code)
        VALUES (3, 'OGRETMEN', 'a', 'a', 't', 't', NULL), (5, 'OGRETMEN', 'b', 'b', 't', 't', '1000'),
               (9, 'OGRETMEN', 'c', 'c', 't', 't', 'abc'), (10, 'OGRETMEN', 'd', 'd', 't', 't', '0042'),
               (11, 'GOREVLI', 'e', 'e', 't', 't', NULL);)");
    // 1000 is taken by member 5, so member 3 gets 1001. Member 9's "abc" is no valid code and
    // becomes 1002, while "0042" is kept. Member 11 is no teacher and keeps NULL, which leaves
    // four values.
    EXPECT_EQ(values("SELECT remote_login_code AS value FROM staff_members ORDER BY id"),
              "1001 1000 1002 0042");
}

TEST_F(Schema, AFailingStepLeavesTheOldVersionWhole) {
    // The two accounts share the role KURUCU, which a step after version 6 refuses.
    createAtVersion(6, R"(
        INSERT INTO app_users (username, display_name, role, password_hash, password_salt, created_at, updated_at)
        VALUES ('a', 'a', 'KURUCU', 'h', 's', 't', 't'), ('b', 'b', 'KURUCU', 'h', 's', 't', 't');)");
    Database file(ApplicationPaths::databaseFile(), Database::Access::ReadWrite);
    const QString before = definitionOf(file);

    EXPECT_THROW(database(), DatabaseError);
    // The version and schema must both be as before, even if some steps had succeeded ahead of the
    // failing one.
    EXPECT_EQ(schema::versionOf(file), 6);
    EXPECT_EQ(definitionOf(file), before);
}

TEST_F(Schema, ANewerFileKeepsItsVersion) {
    createAtVersion(schema::currentVersion, "PRAGMA user_version = 24");
    EXPECT_EQ(schema::versionOf(database()), 24);
}

TEST_F(Schema, OnlyKnownTablesAndPlainColumnsCanBeAdded) {
    // In turn: a table that is not on the list, a column with a capital letter, and one whose
    // trailing newline a loose pattern would overlook.
    const std::pair<const char*, const char*> targets[] = {
        {"calls", "note"}, {"students", "Note"}, {"students", "a\n"}};
    for (const auto& target : targets) {
        const auto add = [&target] {
            schema::addColumnIfMissing(database(), target.first, target.second, "TEXT");
        };
        EXPECT_EQ(messageOf<ArgumentError>(add), "Geçersiz şema değişikliği hedefi.");
    }
}

TEST_F(Schema, ProcessesThatOpenANewFileAtOnceAllSucceed) {
    for (int round = 0; round < 5; ++round) {
        QDir(ApplicationPaths::databaseFolder()).removeRecursively();
        ASSERT_TRUE(runInProcesses(4, [](int) { database(); }));
    }
    // The count equals that of a file made by one process, so the seeds were not stored twice.
    EXPECT_EQ(count("system_settings"), 21);
}

} // namespace
} // namespace merovia::test
