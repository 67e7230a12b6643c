#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <chrono>
#include <compare>
#include <optional>

namespace merovia {

using namespace std::chrono_literals;

/// A moment to the microsecond, as a local or a UTC clock reads it. QDateTime would drop the microseconds
/// of a stored time; this type gives back the text it was read from.
class Timestamp {
public:
    using Duration = std::chrono::microseconds;

    Timestamp() = default;

    /// The local time of that day.
    explicit Timestamp(QDate date, QTime time = QTime(0, 0));

    /// The UTC time that lies this far after 1970 began.
    static Timestamp fromEpoch(Duration sinceEpoch);
    static Timestamp fromDateTime(const QDateTime& dateTime);

    /// Reads an ISO-8601 date with an optional time. A text with "Z" or an offset gives a UTC time; an offset
    /// that no zone has, such as +99:99, reads as nothing, and so does a moment whose stored form, local or
    /// UTC, would need a year outside 1 to 9999.
    static std::optional<Timestamp> tryParse(const QString& text);

    /// Like tryParse, but throws FormatError.
    static Timestamp parse(const QString& text);

    /// The stored form: "2026-03-09T14:05:00.000", three more digits for microseconds, "Z" for UTC.
    QString toIso() const;

    /// The form on screen, in local time: "09.03.2026 14:05".
    QString toDisplay() const;

    /// This clock reading in a QDateTime pattern such as "yyyyMMdd_HHmmss".
    QString format(const QString& pattern) const;

    bool isUtc() const { return isUtc_; }
    Timestamp toUtc() const;
    Timestamp toLocal() const;
    Duration sinceEpoch() const { return toUtc().reading_; }
    QDate date() const;
    QTime time() const;

    Timestamp operator+(Duration span) const { return {reading_ + span, isUtc_}; }
    Timestamp operator-(Duration span) const { return {reading_ - span, isUtc_}; }
    Duration operator-(const Timestamp& other) const;

    bool operator==(const Timestamp& other) const { return *this - other == Duration::zero(); }
    std::strong_ordering operator<=>(const Timestamp& other) const { return (*this - other).count() <=> 0; }

private:
    Timestamp(Duration reading, bool isUtc) : reading_(reading), isUtc_(isUtc) {}

    static std::optional<Timestamp> writable(const Timestamp& time);

    Duration reading_{}; // since this clock showed 1970-01-01 00:00
    bool isUtc_ = false;
};

/// "09.03.2026"
QString displayDate(QDate date);

/// "2026-03-09"
QString isoDate(QDate date);

/// The day of a text such as "2026-03-09"; none unless it has that form and the day is on the calendar, so
/// none for "2026-02-30".
std::optional<QDate> calendarDayOf(const QString& text);

/// The school year that a day belongs to, such as "2025-2026". A new one begins in July.
QString schoolYearOf(QDate date);

} // namespace merovia
