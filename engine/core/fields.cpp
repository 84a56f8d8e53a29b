// Ordered JSON objects for the trace and the node dump: strings escaped, numbers with at most three
// decimals so the same run always prints the same bytes.
#include "engine/core/fields.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// The length of the well-formed UTF-8 sequence at text[at], or 0 if there is none.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogate halves
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = at + 2; i < at + length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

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
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            // UTF-8 passes through unchanged; a byte that is not part of it (a damaged file)
            // shows as U+FFFD, so the line stays valid JSON.
            const std::size_t length = utf8Length(text, at);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
            } else {
                out.append(text.substr(at, length));
                at += length - 1;
            }
            continue;
        }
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
                    out += ch;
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
