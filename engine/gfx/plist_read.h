// Reading the XML property lists of the asset folders (atlases, particles, fonts) with libplist++:
// a whole file to a dictionary, and typed look-ups that say "missing" instead of throwing.
#pragma once

#include <plist/plist++.h>

#include <memory>
#include <optional>
#include <string>

namespace engine::plist {

// The top-level dictionary of the file at `path`; null with `error` set if the file is missing,
// is not a property list or its top level is not a dictionary.
std::unique_ptr<PList::Dictionary> readDictionary(const std::string& path, std::string& error);

PList::Node* find(const PList::Dictionary& dict, const std::string& key);
// Integers and reals are both accepted as numbers (a tool may write 1 for 1.0).
std::optional<double> number(const PList::Node* node);
std::optional<double> number(const PList::Dictionary& dict, const std::string& key);
std::optional<std::string> text(const PList::Dictionary& dict, const std::string& key);
std::optional<bool> flag(const PList::Dictionary& dict, const std::string& key);
PList::Dictionary* dictionary(const PList::Dictionary& dict, const std::string& key);
PList::Array* array(const PList::Dictionary& dict, const std::string& key);

}  // namespace engine::plist
