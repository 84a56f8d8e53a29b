// Escaping text for XML.
#include "tools/assetc/common/xml_text.h"

namespace assetc {

std::string escapeXml(const std::string& text) {
    std::string out;
    // Reads the input once and appends to a separate string, so the ampersand of a written entity
    // is not escaped again.
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace assetc
