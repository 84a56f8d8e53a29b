// Typed, non-throwing look-ups in libplist++ trees. A truncated file gives a null tree, not an
// exception, so every step checks for null.
#include "engine/gfx/plist_read.h"

#include "engine/platform/files.h"

namespace engine::plist {

std::unique_ptr<PList::Dictionary> readDictionary(const std::string& path, std::string& error) {
    const auto bytes = readFile(path);
    if (!bytes) {
        error = "cannot read " + path;
        return nullptr;
    }
    std::unique_ptr<PList::Structure> root(bytes->empty() ? nullptr : PList::Structure::FromXml(*bytes));
    if (!root) {
        error = path + " is not a property list";
        return nullptr;
    }
    if (root->GetType() != PLIST_DICT) {
        error = path + " does not hold a dictionary";
        return nullptr;
    }
    return std::unique_ptr<PList::Dictionary>(static_cast<PList::Dictionary*>(root.release()));
}

PList::Node* find(const PList::Dictionary& dict, const std::string& key) {
    auto it = dict.Find(key);
    return it == dict.End() ? nullptr : it->second;
}

std::optional<double> number(const PList::Node* node) {
    if (!node) return std::nullopt;
    switch (node->GetType()) {
        case PLIST_UINT:
            // Only an unsigned getter exists; negatives come back through int64.
            return static_cast<double>(static_cast<std::int64_t>(static_cast<const PList::Integer*>(node)->GetValue()));
        case PLIST_REAL:
            return static_cast<const PList::Real*>(node)->GetValue();
        default:
            return std::nullopt;
    }
}

std::optional<double> number(const PList::Dictionary& dict, const std::string& key) {
    return number(find(dict, key));
}

std::optional<std::string> text(const PList::Dictionary& dict, const std::string& key) {
    const PList::Node* node = find(dict, key);
    if (!node || node->GetType() != PLIST_STRING) return std::nullopt;
    return static_cast<const PList::String*>(node)->GetValue();
}

std::optional<bool> flag(const PList::Dictionary& dict, const std::string& key) {
    const PList::Node* node = find(dict, key);
    if (!node) return std::nullopt;
    if (node->GetType() == PLIST_BOOLEAN) return static_cast<const PList::Boolean*>(node)->GetValue();
    if (auto n = number(node)) return *n != 0;
    return std::nullopt;
}

PList::Dictionary* dictionary(const PList::Dictionary& dict, const std::string& key) {
    PList::Node* node = find(dict, key);
    return node && node->GetType() == PLIST_DICT ? static_cast<PList::Dictionary*>(node) : nullptr;
}

PList::Array* array(const PList::Dictionary& dict, const std::string& key) {
    PList::Node* node = find(dict, key);
    return node && node->GetType() == PLIST_ARRAY ? static_cast<PList::Array*>(node) : nullptr;
}

}  // namespace engine::plist
