/*
 * Supplies repeatable random choices and damage for the fault tests. Bytes are damaged in place at
 * random positions, while a JSON value is walked down from its root to one random spot, so that
 * the result stays well-formed JSON. Each choice draws from the same engine, so adding or
 * reordering a draw changes what follows.
 */
#include "faults/chance.h"

namespace merovia::test {
namespace {

const std::vector<QByteArray> troublesomeBytes = {
    QByteArray(1, '\0'),
    "\xff",
    "\xc3",
    "\xed\xa0\x80",
    "\r\n",
    "\r\n\r\n",
    " ",
    "%",
    "%00",
    "%ff",
    "../",
    "?",
    "&",
    "\"",
    "\\",
    "\\ud800",
    "[",
    "{",
    ".",
    "=",
    "-1",
    "99999999999999999999",
    "Content-Length: 70000\r\n",
    "Transfer-Encoding: chunked\r\n",
};

const std::vector<Json> troublesomeValues = {
    nullptr,
    true,
    0,
    -1,
    1.5,
    1e308,
    9223372036854775807LL,
    -9223372036854775807LL - 1,
    18446744073709551615ULL,
    "",
    " ",
    "0",
    "1234\n",
    "%1%2",
    "'; DROP TABLE students; --",
    "../../x",
    "İıŞ\u202e😀",
    std::string("a\0b", 3),
    std::string(5000, '9'),
    "0000-00-00",
    "9999-12-31T23:59:59.999999Z",
    "0001-01-01T00:00:00+99:99",
    "2026-02-30",
    R"([{"amount_cents":1e99}])",
    Json::array(),
    Json::array({nullptr, Json::array()}),
    Json::object(),
};

} // namespace

int rounds(int shortRun) {
    // An unset or zero factor counts as 1, so the short run is the default.
    return shortRun * std::max(1, qEnvironmentVariableIntValue("MEROVIA_FAULT_FACTOR"));
}

// Without the variable the seed is 0, so ordinary runs repeat the same sequence too.
Chance::Chance() : engine_(qEnvironmentVariableIntValue("MEROVIA_FAULT_SEED")) {}

int Chance::below(qsizetype limit) {
    // A limit of 0 is raised to 1, which avoids a division by zero and gives 0.
    return static_cast<int>(engine_() % std::max<qsizetype>(limit, 1));
}

QByteArray Chance::damage(QByteArray bytes) {
    for (int left = 1 + below(3); left > 0; --left) {
        const int place = below(bytes.size());
        switch (below(5)) {
        case 0:
            bytes.replace(place, 1, QByteArray(1, static_cast<char>(below(256))));
            break;
        case 1:
            bytes.remove(place, 1 + below(16));
            break;
        case 2:
            // Up to 16 bytes repeated up to 200 times, so one step can add 3200 bytes.
            bytes.insert(place, bytes.mid(place, 1 + below(16)).repeated(1 + below(200)));
            break;
        // Two of the five draws, 3 and 4, end here.
        default:
            bytes.insert(place, oneOf(troublesomeBytes));
        }
    }
    return bytes;
}

Json Chance::damage(Json value) {
    for (int left = 1 + below(2); left > 0; --left)
        damageOnePlace(value);
    return value;
}

void Chance::damageOnePlace(Json& value) {
    // Plain and empty values end the descent. One time in 20 a whole object or array is replaced
    // as well.
    if (!value.is_structured() || value.empty() || below(20) == 0) {
        value = oneOf(troublesomeValues);
        return;
    }
    const auto member = std::next(value.begin(), below(std::ssize(value)));
    if (below(6) == 0)
        value.erase(member);
    else
        damageOnePlace(*member);
}

} // namespace merovia::test
