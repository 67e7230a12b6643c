/*
 * Checks how student PINs are stored, looked up, locked after failures and kept usable when the
 * pepper changes. A PIN is stored in two forms: a lookup hash keyed with the computer's pepper,
 * which finds the pupil directly, and a verifier that can confirm the PIN without the pepper. When
 * the pepper is lost, a lookup falls back on the verifier and stores the hash anew, and a recovery
 * setting stays on until the older PINs are done. Times come from a fake clock that the helpers
 * move.
 */
#include "base/crypto.h"
#include "base/files.h"
#include "core/security/secret_store.h"
#include "core/settings/system_settings.h"
#include "data/database/database_service.h"
#include "features/students/data/student_pin_repository.h"
#include "features/students/data/student_pin_service.h"
#include "support/processes.h"
#include "support/school_data.h"
#include "support/test.h"

#include <future>

namespace merovia::test {
namespace {

using testing::ElementsAre;

constexpr PinLookupOptions withoutTrace = {.recordAttempt = false, .renewLookupHash = false};

class StudentPins : public SchoolTest {
protected:
    // Moves the clock one second before the lookup, so attempts have distinct times. The time sums
    // in the tests below have to count that second.
    PinLookupResult enter(const QString& pin, const PinLookupOptions& options = {}) {
        clock.advance(1s);
        return pins.findActiveStudentByPin(pin, options);
    }

    // Returns the result of the last failure. At least one attempt is made, even for 0.
    PinLookupResult guess(int times) {
        for (int attempt = 1; attempt < times; ++attempt)
            enter("9999");
        return enter("9999");
    }

    static void losePepper() { SecretStore::remove(StudentPinService::pepperStoreKey, SecretScope::machine); }
    /// Works on as another OS account of the same computer: a home and a secret store of its own, over the
    /// one data root.
    void actAs(const QString& account) const {
        // The variables hold for the whole process and stay until the next call.
        qputenv("XDG_DATA_HOME", path(account + "/data").toUtf8());
        qputenv("HOME", ensureFolder(path(account)).toUtf8());
    }

    // Goes through enter with the default options, so it records an attempt and may renew the
    // hash, unlike isPinInUse.
    Id holderOf(const QString& pin) { return enter(pin).student.value_or(Student()).id; }

    static bool isRecovering() {
        return SystemSettings::read("student_pin_pepper_recovery_pending") == "true";
    }

    FakeClock clock;
    StudentPinRepository pins;
};

TEST_F(StudentPins, TheStoredFormsAreTheStandardOnes) {
    SecretStore::write(StudentPinService::pepperStoreKey, QByteArray(48, 'k').toBase64(),
                       SecretScope::machine);
    const PinCredential first = StudentPinService::createCredential("0042");
    const PinCredential second = StudentPinService::createCredential("0042");

    EXPECT_EQ(first.key.lookupHash(),
              "v2:ff316804f1ed3e15:f01f467c1a800e737a23a168e592a6dd93a1cdd6a90db4f13e89bffce48a163a");
    EXPECT_NE(first.verifier.hash, second.verifier.hash);
    EXPECT_TRUE(StudentPinService::verify(second.verifier, "0042"));
    EXPECT_FALSE(StudentPinService::verify(second.verifier, "0043"));
    // A credential takes exactly four ASCII digits and trims nothing; the last case has four
    // digits of another script. Lookups are more lenient and accept blanks around the PIN.
    for (const QString pin : {"42", "00420", "0042 ", "0042\n", "٠٠٤٢"})
        EXPECT_THROW(StudentPinService::createCredential(pin), ArgumentError) << pin;
}

TEST_F(StudentPins, ADamagedPepperIsReplacedOnce) {
    // The first value decodes to 31 bytes, one short of the 32 that a new pepper has. The second
    // call below must give the same id, which shows that the replacement was stored and not made
    // anew.
    for (const QString& damaged : {QString(QByteArray(31, 'k').toBase64()), QString("?!"), QString()}) {
        SecretStore::write(StudentPinService::pepperStoreKey, damaged, SecretScope::machine);
        const QString pepperId = StudentPinService::createLookupKey("1234").pepperId;
        EXPECT_EQ(
            crypto::decodeBase64(*SecretStore::read(StudentPinService::pepperStoreKey, SecretScope::machine))
                ->size(),
            32);
        EXPECT_EQ(StudentPinService::createLookupKey("1234").pepperId, pepperId);
    }
    EXPECT_FALSE(isRecovering());
}

TEST_F(StudentPins, ProcessesThatFindNoPepperAgreeOnOne) {
    // Opens the database once and closes it again, so the processes start without a connection
    // held by this one.
    database();
    DatabaseService::instance().close();
    constexpr int processCount = 6;
    ASSERT_TRUE(runInProcesses(processCount, [this](int index) {
        // Processes share no memory with the test, so each hands back its pepper id in a file
        // named by its index.
        writeFileAtomically(path(QString::number(index)),
                            StudentPinService::createLookupKey("1234").pepperId.toUtf8());
    }));
    for (int index = 0; index < processCount; ++index)
        EXPECT_EQ(readFile(path(QString::number(index))),
                  StudentPinService::createLookupKey("1234").pepperId);
}

TEST_F(StudentPins, APinMeansOnePupilWhicheverAccountOfTheComputerStoredIt) {
    signIn();
    actAs("ofis");
    const Id ada = addStudent({.firstName = "Ada", .pin = "1111"}).id;
    actAs("masa");
    const Id can = addStudent({.firstName = "Can", .pin = "2222"}).id;
    for (const QString account : {"masa", "ofis"}) {
        actAs(account);
        EXPECT_EQ(holderOf("1111"), ada) << account;
        EXPECT_EQ(holderOf("2222"), can) << account;
        EXPECT_TRUE(pins.isPinInUse("1111", can)) << account;
        EXPECT_TRUE(pins.isPinInUse("2222", ada)) << account;
    }
    EXPECT_EQ(SecretStore::read(StudentPinService::pepperStoreKey), std::nullopt)
        << "in no account's own store";
}

TEST_F(StudentPins, PinsStoredUnderEachAccountsOwnPepperKeepToTheirPupils) {
    signIn();
    // As earlier versions left them: each account with a pepper of its own, and a PIN stored under each.
    const auto storeUnder = [](const QByteArray& pepper, Id studentId, const QString& pin) {
        const StudentPinLookupKey key = {.pepperId = crypto::sha256Hex(pepper).left(16),
                                         .legacyLookupHash =
                                             crypto::hmacSha256(pepper, pin.toUtf8()).toHex()};
        StudentPinRepository::store(studentId, {.key = key, .verifier = PasswordRecord::derive(pin)},
                                    Clock::now());
        // Without a scope the pepper goes to the account's own store, not to the computer's.
        SecretStore::write(StudentPinService::pepperStoreKey, pepper.toBase64());
    };
    const Id ada = addStudent({.firstName = "Ada"}).id;
    const Id can = addStudent({.firstName = "Can"}).id;
    actAs("ofis");
    storeUnder(QByteArray(32, 'o'), ada, "1111");
    actAs("masa");
    storeUnder(QByteArray(32, 'm'), can, "2222");

    for (const QString account : {"masa", "ofis"}) {
        actAs(account);
        // Asked before holderOf, because that lookup may renew the stored hash and the question
        // would then no longer meet the old one.
        EXPECT_TRUE(pins.isPinInUse("1111", can)) << account;
        EXPECT_TRUE(pins.isPinInUse("2222", ada)) << account;
        EXPECT_EQ(holderOf("2222"), can) << account;
        EXPECT_EQ(holderOf("1111"), ada) << account;
    }
    actAs("masa");
    EXPECT_EQ(SecretStore::read(StudentPinService::pepperStoreKey), std::nullopt) << "taken over";
    EXPECT_FALSE(isRecovering()) << "both PINs are stored under the computer's pepper now";
}

TEST_F(StudentPins, FiveFailuresLockForAMinuteAndTenForFive) {
    addStudent({.pin = "1234"});
    EXPECT_FALSE(guess(4).lockedUntil);
    EXPECT_TRUE(enter(" 1234 ").student);
    // Eight failures have been made by now without a lock, so the right PIN in between must have
    // started the count afresh.
    EXPECT_FALSE(guess(4).lockedUntil);

    const PinLookupResult fifth = guess(1);
    EXPECT_TRUE(fifth.adminAlertCreated);
    EXPECT_EQ(fifth.lockedUntil, Clock::now() + 60s);
    // With the second that enter adds, 59 of the 60 seconds have passed, so even the right PIN is
    // turned away. The lookup without trace ignores the lock.
    clock.advance(58s);
    const PinLookupResult locked = enter("1234");
    EXPECT_FALSE(locked.student);
    EXPECT_EQ(locked.lockedUntil, fifth.lockedUntil);
    EXPECT_TRUE(pins.findActiveStudentByPin("1234", withoutTrace).student);
    // 4 + 1 + 4 + 1 attempts; neither the one made during the lock nor the one without trace is
    // recorded.
    EXPECT_EQ(count("pin_attempts"), 10);

    for (int failure = 6; failure <= 9; ++failure) {
        const PinLookupResult result = guess(1);
        EXPECT_FALSE(result.adminAlertCreated);
        EXPECT_EQ(result.lockedUntil, Clock::now() + 60s);
        clock.advance(60s);
    }
    const PinLookupResult tenth = guess(1);
    EXPECT_EQ(tenth.lockedUntil, Clock::now() + 300s);
    EXPECT_THAT(database().query("SELECT details FROM admin_alerts", {},
                                 [](const Row& row) { return row.text("details"); }),
                ElementsAre(Holds("5 hatalı PIN denemesi yapıldı. PIN girişi 1 dakika"),
                            Holds("10 hatalı PIN denemesi yapıldı. PIN girişi 5 dakika")));
}

TEST_F(StudentPins, AFailureCountsForExactlyTenMinutes) {
    guess(1);
    // The four guesses fall 597 to 600 seconds after the first failure, so at the fifth the first
    // is exactly ten minutes old and still counts. In the second round the last falls at 601
    // seconds and no lock follows.
    clock.advance(596s);
    EXPECT_TRUE(guess(4).lockedUntil);

    clock.advance(1h);
    guess(1);
    clock.advance(597s);
    EXPECT_FALSE(guess(4).lockedUntil);
}

TEST_F(StudentPins, AnInactivePupilsPinCallsNobodyButIsTaken) {
    const Id id = addStudent({.pin = "1234", .isActive = false}).id;
    signIn();
    for (const bool hasLostPepper : {false, true}) {
        if (hasLostPepper)
            losePepper();
        EXPECT_FALSE(enter("1234").student);
        EXPECT_TRUE(pins.isPinInUse(" 1234"));
        EXPECT_FALSE(pins.isPinInUse("1234", id));
        EXPECT_FALSE(pins.isPinInUse("123"));
    }
    EXPECT_FALSE(isRecovering());
}

TEST_F(StudentPins, AGeneratedPinIsOneThatCanBeSaved) {
    signIn();
    takePins(1000, 2999);
    for (int draw = 0; draw < 50; ++draw)
        EXPECT_GE(pins.generateFreePin().toInt(), 3000);
    takePins(3000, 9999);
    // 0000 to 0999 were not taken, yet nothing is left to draw, so generated PINs start at 1000.
    EXPECT_EQ(messageOf([this] { pins.generateFreePin(); }), PinInUseError().message());
}

TEST_F(StudentPins, ABareHashIsFoundProtectedAndRewritten) {
    addStudent({.pin = "1234"});
    const Id otherId = addStudent().id;
    // Cuts the first 20 characters, "v2:", the 16 of the pepper id and a colon, and leaves the
    // bare hash.
    database().execute("UPDATE student_pin_credentials SET pin_lookup_hash = SUBSTR(pin_lookup_hash, 21)");
    EXPECT_THROW(
        StudentPinRepository::store(otherId, StudentPinService::createCredential("1234"), Clock::now()),
        PinInUseError);

    EXPECT_TRUE(enter("1234", withoutTrace).student);
    EXPECT_EQ(count("student_pin_credentials WHERE pin_lookup_hash LIKE 'v2:%'"), 0);
    EXPECT_TRUE(enter("1234").student);
    EXPECT_EQ(count("student_pin_credentials WHERE pin_lookup_hash LIKE 'v2:%'"), 1);
    EXPECT_EQ(count("audit_logs"), 0);
}

TEST_F(StudentPins, OlderPinsSurviveAPepperThatANewCredentialMade) {
    addStudent({.firstName = "Elif", .pin = "1111"});
    addStudent({.firstName = "Can", .pin = "2222", .cardUid = "04A1"});
    losePepper();
    addStudent({.firstName = "Ece", .pin = "3333"});
    EXPECT_TRUE(isRecovering());

    EXPECT_FALSE(enter("4444").student);
    // Finds the pupil by the verifier but stores nothing, so there is no audit entry. The next
    // lookup renews the hash, and the one after it finds the pupil without a second entry.
    EXPECT_TRUE(enter("2222", withoutTrace).student);
    EXPECT_EQ(count("audit_logs"), 0);
    EXPECT_EQ(enter("2222").student.value().activeCardUid, "04A1");
    EXPECT_TRUE(enter("2222").student);
    EXPECT_THAT(
        auditTrail(),
        ElementsAre(
            "PIN_YEREL_ANAHTAR_YENILENDI|PIN|OgrenciId=2; Neden=WINDOWS_DUREVIR_DEPO_YENILENMESI|CALL_TERMINAL"));
    EXPECT_TRUE(isRecovering());
    EXPECT_EQ(enter("1111").student.value().firstName, "Elif");
    EXPECT_FALSE(isRecovering());
}

TEST_F(StudentPins, ARecoverySearchLeavesTheDatabaseToOthers) {
    addStudent({.pin = "1111"});
    losePepper();
    StudentPinService::createLookupKey("1111");
    // Makes a single verification slow enough to read the database beside it.
    database().execute("UPDATE student_pin_credentials SET pin_iterations = 4000000");

    auto search = std::async(std::launch::async, [this] { return pins.findActiveStudentByPin("2222"); });
    int readsMeanwhile = 0;
    // The one pupil adds 1 per round. If the search held the database while it computed, count
    // would wait and the total would stay low.
    while (search.wait_for(10ms) == std::future_status::timeout)
        readsMeanwhile += static_cast<int>(count("students"));
    EXPECT_GT(readsMeanwhile, 10);
}

} // namespace
} // namespace merovia::test
