// An ordered JSON object under construction: the headless trace and the node dump write their
// fields in a fixed order through it, so the same run gives the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Fields {
  public:
    Fields& add(std::string_view key, std::string_view text);  // a JSON string, escaped
    Fields& add(std::string_view key, const char* text) { return add(key, std::string_view(text)); }
    Fields& add(std::string_view key, bool value);
    Fields& add(std::string_view key, int value);
    Fields& add(std::string_view key, double value);  // at most 3 decimals, no trailing zeros ("0.2", "1")
    Fields& addRaw(std::string_view key, std::string_view json);  // already valid JSON (arrays, objects)

    // "{...}" with the fields in the order they were added; body() is the same without braces.
    std::string object() const { return "{" + body_ + "}"; }
    const std::string& body() const { return body_; }
    bool empty() const { return body_.empty(); }

    static std::string quote(std::string_view text);
    static std::string number(double value);

  private:
    std::string body_;
};

}  // namespace engine
