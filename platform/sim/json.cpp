/*
 * Builds JSON values and writes them as one line of text. A value has a slot for each kind of
 * content, and its type says which one counts; set and push switch the type as they add, so a null
 * value grows into an object or an array. Dumping walks the tree recursively and appends to a
 * single string, and text stays in Windows-1252 until that moment.
 */
#include "platform/sim/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fs::sim {

Json Json::array(std::vector<Json> items) {
    Json j;
    j.type_ = Type::Array;
    j.items_ = std::move(items);
    return j;
}

Json Json::object() {
    Json j;
    j.type_ = Type::Object;
    return j;
}

Json& Json::set(const std::string& key, Json value) {
    type_ = Type::Object;
    // A key already present keeps its place and only its value changes: setting a, b and then a
    // again still writes a first.
    for (auto& m : members_)
        if (m.first == key) {
            m.second = std::move(value);
            return *this;
        }
    members_.emplace_back(key, std::move(value));
    return *this;
}

Json& Json::push(Json value) {
    type_ = Type::Array;
    items_.push_back(std::move(value));
    return *this;
}

const Json& Json::operator[](const std::string& key) const {
    // One null shared by all lookups, so the returned reference stays valid and a missing key can
    // be chained: j["a"]["b"] is null when "a" is missing.
    static const Json null;
    for (const auto& m : members_)
        if (m.first == key) return m.second;
    return null;
}

// Tells a member that holds null from one that is missing, which operator[] does not.
bool Json::has(const std::string& key) const {
    for (const auto& m : members_)
        if (m.first == key) return true;
    return false;
}

namespace {

void dumpString(const std::string& bytes, std::string& out) {
    out += '"';
    // Converted before escaping: each byte of a multi-byte UTF-8 sequence is 0x80 or above, so
    // none is mistaken for a quote, a backslash or a control character.
    for (char ch : windows1252ToUtf8(bytes)) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void dumpNumber(double n, std::string& out) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(n)) {
        out += "null";
        return;
    }
    char buf[40];
    // Whole numbers get no exponent: 86400000 stays as it is, where the loop below would stop at
    // 8.64e+07.
    if (n == std::floor(n) && std::fabs(n) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", n);
    } else {
        // The shortest form that reads back as the same value.
        for (int precision = 1; precision <= 17; ++precision) {
            // 0.1 reads back at precision 1 and stops there; 17 significant digits are enough for
            // any double, so the last round always fits.
            std::snprintf(buf, sizeof buf, "%.*g", precision, n);
            if (std::strtod(buf, nullptr) == n) break;
        }
    }
    out += buf;
}

void dumpValue(const Json& j, std::string& out) {
    switch (j.type()) {
        case Json::Type::Null: out += "null"; break;
        case Json::Type::Bool: out += j.asBool() ? "true" : "false"; break;
        case Json::Type::Number: dumpNumber(j.asNumber(), out); break;
        case Json::Type::String: dumpString(j.asString(), out); break;
        case Json::Type::Array: {
            out += '[';
            bool first = true;
            for (const Json& item : j.items()) {
                if (!first) out += ',';
                first = false;
                dumpValue(item, out);
            }
            out += ']';
            break;
        }
        case Json::Type::Object: {
            out += '{';
            bool first = true;
            for (const auto& m : j.members()) {
                if (!first) out += ',';
                first = false;
                dumpString(m.first, out);
                out += ':';
                dumpValue(m.second, out);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

std::string Json::dump() const {
    std::string out;
    dumpValue(*this, out);
    return out;
}

}  // namespace fs::sim
