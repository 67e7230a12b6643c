/*
 * Holds a moment as microseconds on its own clock, counted from 1970-01-01 00:00, with a flag that
 * says whether that clock is UTC. Date, time of day, text and comparisons are all worked out from
 * that one count. Reading a text builds the count, moves it to UTC where a zone was given, and
 * ends in a check of the year. The two conversions between the clocks ask QDateTime for the local
 * offset. The helpers at the end work on plain calendar days.
 */
#include "base/timestamp.h"

#include "base/errors.h"
#include "base/text.h"

#include <QDateTime>
#include <QRegularExpression>

namespace merovia {
namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

const QDate epochDay(1970, 1, 1);

bool hasFourDigitYear(QDate date) {
    return date.year() >= 1 && date.year() <= 9999;
}

} // namespace

/// None for a moment that would not read back from its stored form, in its own clock or in UTC: the first
/// day of year 1 in local time may lie in year 0 in UTC.
std::optional<Timestamp> Timestamp::writable(const Timestamp& time) {
    if (!hasFourDigitYear(time.date()) || !hasFourDigitYear(time.toUtc().date()))
        return std::nullopt;
    return time;
}

Timestamp::Timestamp(QDate date, QTime time)
    : reading_(days(epochDay.daysTo(date)) + milliseconds(time.msecsSinceStartOfDay())) {}

Timestamp Timestamp::fromEpoch(Duration sinceEpoch) {
    return {sinceEpoch, true};
}

// Goes through the epoch, so the zone that the QDateTime carries does not matter; the result is a
// local time, exact to the millisecond.
Timestamp Timestamp::fromDateTime(const QDateTime& dateTime) {
    return fromEpoch(milliseconds(dateTime.toMSecsSinceEpoch())).toLocal();
}

std::optional<Timestamp> Timestamp::tryParse(const QString& text) {
    enum Group { Year = 1, Month, Day, Hour, Minute, Second, Fraction, Zone, ZoneSign, ZoneHour, ZoneMinute };
    // Separators, minutes, seconds and fraction may be left out, so "20260309T1405" is read too.
    // The zone sits inside the optional time part: "2026-03-09Z" does not match.
    static const QRegularExpression form(R"(\A(\d{4})-?(\d\d)-?(\d\d))"
                                         R"((?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                                         R"(( ?[Zz]| ?([+-])(\d\d)(?::?(\d\d))?)?)?\z)");
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    // A group that captured nothing gives 0, which makes a date alone midnight and "Z" an offset
    // of zero.
    const auto number = [&match](Group group) { return match.capturedView(group).toInt(); };
    const QDate date(number(Year), number(Month), number(Day));
    const QTime time(number(Hour), number(Minute), number(Second));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    // Padded or cut to six digits, so the number is in microseconds: ".5" gives 500000, ".1234567"
    // gives 123456 without rounding, and no fraction gives 0.
    const Duration fraction(match.captured(Fraction).leftJustified(6, '0', true).toInt());
    const Duration reading = Timestamp(date, time).reading_ + fraction;
    if (!match.hasCaptured(Zone))
        return writable(Timestamp(reading, false));
    // The zones of the world lie from 12 hours behind UTC to 14 hours ahead of it.
    const bool isBehind = match.capturedView(ZoneSign) == u"-";
    const minutes offset = hours(number(ZoneHour)) + minutes(number(ZoneMinute));
    // The minutes are checked by themselves because "+01:75" would otherwise pass as 2:15.
    // "-12:30" is 750 minutes, more than the 720 allowed behind UTC.
    if (number(ZoneMinute) >= 60 || offset > (isBehind ? hours(12) : hours(14)))
        return std::nullopt;
    // A clock ahead of UTC shows a later time, so its offset is taken off: 14:05+03:00 becomes
    // 11:05 UTC.
    return writable(fromEpoch(isBehind ? reading + offset : reading - offset));
}

Timestamp Timestamp::parse(const QString& text) {
    if (const auto parsed = tryParse(text))
        return *parsed;
    throw FormatError("Geçersiz tarih biçimi: " + text);
}

QString Timestamp::toIso() const {
    QString text = isoDate(date()) + 'T' + time().toString(Qt::ISODateWithMs);
    // Qt writes three decimals; the remaining 0 to 999 microseconds follow, padded with zeros, so
    // 45 after ".123" gives ".123045".
    if (const Duration rest = reading_ - floor<milliseconds>(reading_); rest != Duration::zero())
        text += QString::number(rest.count()).rightJustified(3, '0');
    return isUtc_ ? text + 'Z' : text;
}

QString Timestamp::toDisplay() const {
    return toLocal().format("dd.MM.yyyy HH:mm");
}

QString Timestamp::format(const QString& pattern) const {
    // UTC serves here as a clock without gaps. As a local QDateTime, a reading that a clock change
    // skips could come out shifted.
    return QDateTime(date(), time(), Qt::UTC).toString(pattern);
}

Timestamp Timestamp::toUtc() const {
    // The reading is taken as local time to find the offset. Where a clock change makes it occur
    // twice or not at all, QDateTime decides which offset holds.
    return isUtc_ ? *this : fromEpoch(reading_ - seconds(QDateTime(date(), time()).offsetFromUtc()));
}

Timestamp Timestamp::toLocal() const {
    if (!isUtc_)
        return *this;
    // Whole seconds are enough to look up the offset; it is added to the full reading, so the
    // microseconds survive.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(floor<seconds>(reading_).count());
    return {reading_ + seconds(local.offsetFromUtc()), false};
}

QDate Timestamp::date() const {
    // Rounds down, not towards zero, because readings before 1970 are negative: one microsecond
    // before the epoch belongs to 1969-12-31, and time() gives 23:59:59.999 for it.
    return epochDay.addDays(floor<days>(reading_).count());
}

QTime Timestamp::time() const {
    const milliseconds sinceMidnight = floor<milliseconds>(reading_ - floor<days>(reading_));
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(sinceMidnight.count()));
}

Timestamp::Duration Timestamp::operator-(const Timestamp& other) const {
    // Equality and order rest on this difference. Two readings of the same kind are subtracted as
    // they stand, so between local times a clock change is not counted; a mixed pair is compared
    // in UTC.
    return isUtc_ == other.isUtc_ ? reading_ - other.reading_ : sinceEpoch() - other.sinceEpoch();
}

QString displayDate(QDate date) {
    return QString::asprintf("%02d.%02d.%04d", date.day(), date.month(), date.year());
}

QString isoDate(QDate date) {
    return date.toString(Qt::ISODate);
}

std::optional<QDate> calendarDayOf(const QString& text) {
    if (!matchesWhole(text, R"(\d{4}-\d\d-\d\d)"))
        return std::nullopt;
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? std::optional(day) : std::nullopt;
}

QString schoolYearOf(QDate date) {
    // March 2026 gives "2025-2026", and 1 July 2026 gives "2026-2027".
    const int firstYear = date.month() >= 7 ? date.year() : date.year() - 1;
    return QString("%1-%2").arg(firstYear).arg(firstYear + 1);
}

} // namespace merovia
