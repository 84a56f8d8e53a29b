// Text put into the XML and HTML files the asset tools write (property lists, review sheets).
#pragma once

#include <string>

namespace assetc {

// The text with "&", "<" and ">" written as entities.
std::string escapeXml(const std::string& text);

}  // namespace assetc
