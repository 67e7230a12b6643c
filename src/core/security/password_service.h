#pragma once

#include <QString>

#include <string_view>

namespace merovia {

class Row;

/// All that is ever stored of a password, PIN or key: a salted PBKDF2 hash, in Base64.
struct PasswordRecord {
    static constexpr int defaultIterations = 120'000;

    QString hash;
    QString salt;
    int iterations = defaultIterations;

    /// Hashes a secret under a new salt. Slow on purpose: call it outside the database lock.
    static PasswordRecord derive(const QString& secret);

    /// Reads the columns `<prefix>_hash`, `<prefix>_salt` and `<prefix>_iterations`.
    static PasswordRecord fromRow(const Row& row, const std::string& prefix);

    /// As slow as `derive`. A damaged record matches nothing.
    bool matches(const QString& secret) const;

    /// A record that matches no secret and takes as long to check as a real one. Checked where there is no
    /// account, so that the time of a refusal does not tell whether the name exists.
    static const PasswordRecord& standIn();
};

using TeacherPinRecord = PasswordRecord;

/// The rules and the hashing of management passwords.
class PasswordService {
public:
    static constexpr int minimumLength = 8;

    /// The founding director alone may begin with a four-digit PIN.
    enum class DirectorPin { Refuse, Allow };

    static PasswordRecord createRecord(const QString& password,
                                       DirectorPin directorPin = DirectorPin::Refuse);
    static bool verify(const PasswordRecord& record, const QString& password);
    static bool isDirectorPin(const QString& text);

    /// Throws ArgumentError with the rule that the password breaks.
    static void validatePassword(const QString& password);
};

/// The four-digit PIN with which a teacher signs in to the server.
class TeacherPinService {
public:
    /// Throws FormatError.
    static void validate(const QString& pin);

    static TeacherPinRecord createRecord(const QString& pin);
    static bool verify(const TeacherPinRecord& record, const QString& pin);
};

} // namespace merovia
