/*
 * Parses JSON under limits, prints it, and converts single values to texts and integers.
 * tryParseJson and repeatedKeyOf both send the bytes through isTooComplex first, so a shape beyond
 * the limits is refused before the library's parser starts. The value helpers answer null or none
 * for what does not fit instead of throwing, which lets calls such as textOf(member(object, key))
 * be chained without checks.
 */
#include "base/json.h"

#include <cmath>
#include <limits>
#include <set>

namespace merovia {
namespace {

/// Counts without building anything. An array's items are told by its commas, an object's members by their
/// colons; each of them and each opened array or object counts as a value.
bool isTooComplex(const QByteArray& bytes, const JsonLimits& limits) {
    struct Open {
        bool isArray;
        int count;
    };
    // The open arrays and objects, innermost last. Keeping them here instead of recursing means
    // that deep nesting cannot exhaust the call stack.
    std::vector<Open> open;
    qint64 values = 0;
    bool inText = false;
    const auto exceeds = [](qint64 count, int limit) { return limit > 0 && count > limit; };
    for (qsizetype index = 0; index < bytes.size(); ++index) {
        const char byte = bytes[index];
        const bool isStructure = !inText && !open.empty();
        if (inText && byte == '\\') {
            ++index;
        } else if (byte == '"') {
            inText = !inText;
        } else if (!inText && (byte == '[' || byte == '{')) {
            // An array starts at 1 because n items have n - 1 commas; an empty one thus counts as
            // one item. For [1,2,3] the bracket and two commas give 3 items and 3 values.
            open.push_back({byte == '[', byte == '[' ? 1 : 0});
            // Unlike the other limits, a depth of 0 does not mean any number: it refuses every
            // array and object.
            if (std::ssize(open) > limits.depth || exceeds(++values, limits.values))
                return true;
        } else if (isStructure && (byte == ']' || byte == '}')) {
            // The kind of bracket is not compared with the one that was opened; malformed text is
            // left for the parser to refuse.
            open.pop_back();
        } else if (isStructure && byte == (open.back().isArray ? ',' : ':')) {
            const int count = ++open.back().count;
            if (exceeds(count, open.back().isArray ? limits.items : limits.members) ||
                exceeds(++values, limits.values))
                return true;
        }
    }
    return false;
}

/// Reads the text without building it, and stops at the first key that its object already holds.
class RepeatedKeyFinder : public nlohmann::json_sax<Json> {
public:
    OptionalText repeated;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Ends the reading without an exception; `repeated` stays empty.
        return false;
    }

    bool start_object(std::size_t) override {
        keysOfOpenObjects_.emplace_back();
        return true;
    }

    bool end_object() override {
        keysOfOpenObjects_.pop_back();
        return true;
    }

    bool key(string_t& key) override {
        if (!keysOfOpenObjects_.back().insert(key).second) {
            repeated = QString::fromStdString(key);
            return false;
        }
        return true;
    }

private:
    // One set for each object still open, innermost last.
    std::vector<std::set<std::string>> keysOfOpenObjects_;
};

} // namespace

QByteArray toJsonBytes(const Json& value, int indent) {
    return QByteArray::fromStdString(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}

QString toJsonText(const Json& value) {
    return QString::fromUtf8(toJsonBytes(value));
}

std::optional<Json> tryParseJson(const QByteArray& bytes, const JsonLimits& limits) {
    if (isTooComplex(bytes, limits))
        return std::nullopt;
    // With exceptions switched off, a failure comes back as a discarded value.
    Json value = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return std::optional<Json>(std::in_place, std::move(value));
}

OptionalText repeatedKeyOf(const QByteArray& bytes, const JsonLimits& limits) {
    if (isTooComplex(bytes, limits))
        return std::nullopt;
    RepeatedKeyFinder finder;
    // The last argument turns off the check for the end of input, so text after the first complete
    // value is not examined.
    Json::sax_parse(bytes.constData(), bytes.constData() + bytes.size(), &finder,
                    nlohmann::detail::input_format_t::json, false);
    return finder.repeated;
}

const Json& member(const Json& object, const char* key) {
    // Static, so that the reference returned for a missing member stays valid. A found member
    // lives only as long as `object`.
    static const Json missing;
    const auto found = object.find(key);
    return found == object.end() ? missing : *found;
}

OptionalText optionalTextOf(const Json& value) {
    if (value.is_null())
        return std::nullopt;
    return value.is_string() ? value.get<QString>() : toJsonText(value);
}

QString textOf(const Json& value) {
    return optionalTextOf(value).value_or("");
}

std::optional<qint64> integerOf(const Json& value) {
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    // Such a number would wrap to a negative one in the conversion below. 9223372036854775808 is
    // the first that is refused.
    if (value.is_number_unsigned() && value.get<quint64>() > static_cast<quint64>(largest))
        return std::nullopt;
    // Also true for unsigned numbers, which by now are known to fit.
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // As a double, the largest integer rounds up to 2^63, so the comparison must be strict to
        // keep the cast in range. -12.7 becomes -12.
        const bool fits = std::abs(number) < static_cast<double>(largest);
        return fits ? std::optional(static_cast<qint64>(number)) : std::nullopt;
    }
    bool parsed = false;
    // A text such as "12.5" does not parse as an integer and gives none, as do booleans, arrays,
    // objects and null.
    const qint64 number = value.is_string() ? value.get<QString>().toLongLong(&parsed) : 0;
    return parsed ? std::optional(number) : std::nullopt;
}

std::optional<qint64> wholeNumberOf(const Json& value) {
    return value.is_number_float() ? std::nullopt : integerOf(value);
}

} // namespace merovia
