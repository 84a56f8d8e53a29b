// Ordered JSON objects for the trace and the node dump: strings escaped, numbers with at most three
// decimals so the same run always prints the same bytes.
#include "engine/core/fields.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

void addKey(std::string& body, std::string_view key) {
    if (!body.empty()) body += ',';
    body += Fields::quote(key);
    body += ':';
}

}  // namespace

Fields& Fields::add(std::string_view key, std::string_view text) {
    addKey(body_, key);
    body_ += quote(text);
    return *this;
}

Fields& Fields::add(std::string_view key, bool value) {
    addKey(body_, key);
    body_ += value ? "true" : "false";
    return *this;
}

Fields& Fields::add(std::string_view key, int value) {
    addKey(body_, key);
    body_ += std::to_string(value);
    return *this;
}

Fields& Fields::add(std::string_view key, double value) {
    addKey(body_, key);
    body_ += number(value);
    return *this;
}

Fields& Fields::addRaw(std::string_view key, std::string_view json) {
    addKey(body_, key);
    body_ += json;
    return *this;
}

std::string Fields::quote(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;  // UTF-8 passes through unchanged
                }
        }
    }
    out += '"';
    return out;
}

std::string Fields::number(double value) {
    // JSON has no NaN or infinity; a broken number shows as 0 rather than breaking the line.
    if (!std::isfinite(value)) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", value);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

}  // namespace engine
