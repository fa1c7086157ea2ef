// A small JSON value for the simulated platform's record: objects keep their keys in order,
// strings hold the program's Windows-1252 bytes and are written as UTF-8.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace fs::sim {

class Json {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Json() = default;
    Json(bool b) : type_(Type::Bool), bool_(b) {}
    Json(int n) : type_(Type::Number), number_(n) {}
    Json(long n) : type_(Type::Number), number_(static_cast<double>(n)) {}
    Json(long long n) : type_(Type::Number), number_(static_cast<double>(n)) {}
    Json(double n) : type_(Type::Number), number_(n) {}
    Json(const char* s) : type_(Type::String), string_(s) {}
    Json(std::string s) : type_(Type::String), string_(std::move(s)) {}

    static Json array(std::vector<Json> items = {});
    static Json object();

    Type type() const { return type_; }
    bool asBool() const { return bool_; }
    double asNumber() const { return number_; }
    const std::string& asString() const { return string_; }
    const std::vector<Json>& items() const { return items_; }
    const std::vector<std::pair<std::string, Json>>& members() const { return members_; }

    // Adds a member (objects) and returns *this, so records read as one expression.
    Json& set(const std::string& key, Json value);
    Json& push(Json value);
    // The member of that key, or a null value.
    const Json& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

    // One line of JSON; strings are decoded from Windows-1252.
    std::string dump() const;

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;
};

using fs::windows1252ToUtf8;

}  // namespace fs::sim
