/*
 * Builds the core of the database in steps: pupils and cards, calls, classes and staff, settings,
 * fees and management accounts. The functions hold no state of their own; what one step hands to
 * the next is the tables it leaves behind. Order therefore matters: step 5 alters tables from
 * steps 1 and 3 and seeds into the settings table of step 4. Rows that only describe a parent go
 * when it is deleted, while calls and payments block the deletion of their pupil, wherever SQLite
 * enforces foreign keys.
 */
#include "base/clock.h"
#include "data/database/schema_steps.h"

namespace merovia::schema {

// Pupils and their cards.
void createVersion1Tables(Database& database) {
    // These statements have no IF NOT EXISTS, so the step needs a database without the two tables.
    // Several pupils may lack a school_no, because a UNIQUE column in SQLite accepts many NULLs.
    // card_uid is unique across inactive cards too, so a deactivated card still occupies its uid.
    database.executeScript(R"(
        CREATE TABLE students (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            school_no TEXT UNIQUE,
            first_name TEXT NOT NULL,
            last_name TEXT NOT NULL,
            class_name TEXT,
            branch_name TEXT,
            photo_path TEXT,
            target_unit TEXT NOT NULL DEFAULT 'ANA_CAGRI',
            is_active INTEGER NOT NULL DEFAULT 1,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL);
        CREATE TABLE cards (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            student_id INTEGER NOT NULL REFERENCES students (id) ON DELETE CASCADE,
            card_uid TEXT NOT NULL UNIQUE,
            is_active INTEGER NOT NULL DEFAULT 1,
            created_at TEXT NOT NULL);
        CREATE INDEX index_students_name ON students (first_name, last_name);
        CREATE INDEX index_cards_student_id ON cards (student_id);
    )");
}

// Calls and their history.
void createVersion2Tables(Database& database) {
    // A call keeps its own copy of card_uid and has no reference to cards, so removing a card
    // leaves the call history readable. One call is enough to block deleting the pupil, although
    // the pupil's cards alone would simply cascade. Events belong to their call and go with it.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS calls (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            student_id INTEGER NOT NULL REFERENCES students (id) ON DELETE RESTRICT,
            card_uid TEXT NOT NULL,
            target_unit TEXT NOT NULL,
            status TEXT NOT NULL DEFAULT 'OLUSTURULDU',
            source_device TEXT NOT NULL DEFAULT 'WINDOWS_ANA',
            photo_path TEXT,
            photo_status TEXT NOT NULL DEFAULT 'BEKLIYOR',
            created_at TEXT NOT NULL,
            displayed_at TEXT,
            acknowledged_at TEXT,
            completed_at TEXT,
            error_message TEXT);
        CREATE TABLE IF NOT EXISTS call_events (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            call_id INTEGER NOT NULL REFERENCES calls (id) ON DELETE CASCADE,
            event_type TEXT NOT NULL,
            details TEXT,
            created_at TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS index_calls_student_id ON calls (student_id);
        CREATE INDEX IF NOT EXISTS index_calls_created_at ON calls (created_at);
        CREATE INDEX IF NOT EXISTS index_call_events_call_id ON call_events (call_id);
    )");
}

// Classes and staff.
void createVersion3Tables(Database& database) {
    // Uniqueness is on the pair: 5/A and 5/B can coexist, a second 5/A is refused. The comparison
    // is exact, so 5/a would count as a different class. Staff without a card leave card_uid NULL,
    // which does not collide.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS school_classes (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            level TEXT NOT NULL,
            branch TEXT NOT NULL,
            room_name TEXT,
            is_active INTEGER NOT NULL DEFAULT 1,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL,
            UNIQUE (level, branch));
        CREATE TABLE IF NOT EXISTS staff_members (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            staff_type TEXT NOT NULL,
            first_name TEXT NOT NULL,
            last_name TEXT NOT NULL,
            title TEXT,
            phone TEXT,
            email TEXT,
            card_uid TEXT UNIQUE,
            assigned_unit TEXT,
            is_active INTEGER NOT NULL DEFAULT 1,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS index_school_classes_active ON school_classes (is_active, level, branch);
        CREATE INDEX IF NOT EXISTS index_staff_type_name ON staff_members (staff_type, first_name, last_name);
    )");
}

// Settings and the audit trail.
void createVersion4Tables(Database& database) {
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS system_settings (
            setting_key TEXT PRIMARY KEY,
            setting_value TEXT NOT NULL,
            updated_at TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS audit_logs (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            category TEXT NOT NULL,
            action TEXT NOT NULL,
            details TEXT,
            created_at TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS index_audit_logs_created_at ON audit_logs (created_at);
    )");
    // The rows go into system_settings, so this has to follow the script that creates it. Numbers
    // and switches are stored as text, and whoever reads "1000" or "true" has to convert it.
    seedSettings(database, {
                               {"photo_max_count", "1000"},
                               {"photo_max_storage_mb", "5120"},
                               {"photo_retention_days", "90"},
                               {"photo_max_dimension", "1280"},
                               {"photo_jpeg_quality", "75"},
                               {"photo_auto_cleanup", "true"},
                           });
}

// Pupils join classes; fees and payments.
void createVersion5Tables(Database& database) {
    // The column is a plain INTEGER without a reference, so deleting a class does not clear it
    // here. It must exist before the script below, which indexes and fills it.
    addColumnIfMissing(database, "students", "class_id", "INTEGER");
    addColumnIfMissing(database, "school_classes", "primary_teacher_id", "INTEGER");
    // The closing UPDATE turns the old text fields into a class_id. A pupil with class_name " 5"
    // and branch_name "a" finds the class 5/A, since spaces are trimmed and the branch is compared
    // in upper case. If both 5/A and 5/a exist, the lowest id wins; without a match class_id stays
    // NULL. Amounts are whole cents, so 1250.50 is stored as 125050.
    database.executeScript(R"(
        CREATE INDEX IF NOT EXISTS index_students_class_id ON students (class_id);
        CREATE TABLE IF NOT EXISTS finance_accounts (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            student_id INTEGER NOT NULL REFERENCES students (id) ON DELETE CASCADE,
            school_year TEXT NOT NULL,
            annual_fee_cents INTEGER NOT NULL DEFAULT 0,
            discount_cents INTEGER NOT NULL DEFAULT 0,
            note TEXT,
            updated_at TEXT NOT NULL,
            UNIQUE (student_id, school_year));
        CREATE TABLE IF NOT EXISTS finance_payments (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            student_id INTEGER NOT NULL REFERENCES students (id) ON DELETE RESTRICT,
            school_year TEXT NOT NULL,
            amount_cents INTEGER NOT NULL,
            payment_date TEXT NOT NULL,
            payment_method TEXT NOT NULL,
            receipt_no TEXT,
            note TEXT,
            is_cancelled INTEGER NOT NULL DEFAULT 0,
            created_at TEXT NOT NULL);
        CREATE INDEX IF NOT EXISTS index_finance_accounts_year ON finance_accounts (school_year, student_id);
        CREATE INDEX IF NOT EXISTS index_finance_payments_student_year
            ON finance_payments (student_id, school_year, payment_date);

        UPDATE students
        SET class_id = (SELECT id FROM school_classes
                        WHERE TRIM(level) = TRIM(students.class_name)
                          AND UPPER(TRIM(branch)) = UPPER(TRIM(students.branch_name))
                        ORDER BY id LIMIT 1)
        WHERE class_id IS NULL AND class_name IS NOT NULL AND branch_name IS NOT NULL;
    )");
    // The school year is worked out on the day the step runs and then stored as an ordinary
    // setting. It does not move on by itself, and a year that is already stored is kept.
    seedSettings(database,
                 {{"finance_enabled", "false"}, {"finance_school_year", schoolYearOf(Clock::today())}});
}

// Management accounts.
void createVersion6Tables(Database& database) {
    // NOCASE makes the unique check ignore the case of ASCII letters, so "Admin" and "admin"
    // cannot both exist. Each row carries its own salt and iteration count, so a new default would
    // not affect the hashes already stored.
    database.executeScript(R"(
        CREATE TABLE IF NOT EXISTS app_users (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            username TEXT NOT NULL UNIQUE COLLATE NOCASE,
            display_name TEXT NOT NULL,
            role TEXT NOT NULL,
            password_hash TEXT NOT NULL,
            password_salt TEXT NOT NULL,
            password_iterations INTEGER NOT NULL DEFAULT 120000,
            is_active INTEGER NOT NULL DEFAULT 1,
            created_at TEXT NOT NULL,
            updated_at TEXT NOT NULL,
            last_login_at TEXT);
        CREATE INDEX IF NOT EXISTS index_app_users_role_active ON app_users (role, is_active);
    )");
}

} // namespace merovia::schema
