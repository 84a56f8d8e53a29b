// Reading the XML property lists of the asset folders (atlases, particles, fonts): a whole file to
// a tree, and typed look-ups that say "missing" instead of failing. This uses libplist's C
// interface: the C++ wrapper of libplist 2.2 loses the items of arrays nested in dictionaries
// (indexing them throws) and leaks their wrappers.
#pragma once

#include <plist/plist.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::plist {

struct Free {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Tree = std::unique_ptr<void, Free>;

// The tree of the asset folder/name, whose top level is a dictionary; null with `error` set if the
// file is missing, is not a property list or holds something else.
Tree readDictionary(const std::string& folder, const std::string& name, std::string& error);

plist_t find(plist_t dict, const std::string& key);  // null unless `dict` is a dictionary holding it
// Integers and reals are both accepted as numbers (a tool may write 1 for 1.0).
std::optional<double> number(plist_t node);
std::optional<double> number(plist_t dict, const std::string& key);
std::optional<std::string> text(plist_t dict, const std::string& key);
std::optional<bool> flag(plist_t dict, const std::string& key);
plist_t dictionary(plist_t dict, const std::string& key);  // null unless a dictionary
plist_t array(plist_t dict, const std::string& key);       // null unless an array
bool isDictionary(plist_t node);
// The entries of a dictionary in key order, and the items of an array.
std::vector<std::pair<std::string, plist_t>> entries(plist_t dict);
std::vector<plist_t> items(plist_t array);

}  // namespace engine::plist
