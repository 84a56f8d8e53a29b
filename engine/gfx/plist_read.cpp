// Typed look-ups in libplist trees. A truncated or broken file gives a null tree, so every step
// checks for null and for the node's type.
#include "engine/gfx/plist_read.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine::plist {

// Callers must judge by the returned tree: `error` is written only on the three failing paths and
// keeps its old text on success.
Tree readDictionary(const std::string& folder, const std::string& name, std::string& error) {
    const std::string path = assetLabel(folder, name);
    const auto bytes = readAsset(folder, name);
    if (!bytes) {
        error = "cannot read " + path;
        return nullptr;
    }
    plist_t root = nullptr;
    // The parser's return code is not used; `root` staying null is what marks a failure. An empty
    // file skips the parser and so ends in the same "is not a property list" branch.
    if (!bytes->empty()) plist_from_xml(bytes->data(), static_cast<std::uint32_t>(bytes->size()), &root);
    // The tree takes ownership before the checks below, so the early return for a non-dictionary
    // still frees what was parsed.
    Tree tree(root);
    if (!root) {
        error = path + " is not a property list";
        return nullptr;
    }
    if (!isDictionary(root)) {
        error = path + " does not hold a dictionary";
        return nullptr;
    }
    return tree;
}

bool isDictionary(plist_t node) { return node && plist_get_node_type(node) == PLIST_DICT; }

// The result belongs to the tree it was found in: it must not be freed, and it dies with that
// tree. A null or wrong-typed `dict` is accepted, so look-ups can be chained without checks in
// between.
plist_t find(plist_t dict, const std::string& key) {
    return isDictionary(dict) ? plist_dict_get_item(dict, key.c_str()) : nullptr;
}

std::optional<double> number(plist_t node) {
    if (!node) return std::nullopt;
    switch (plist_get_node_type(node)) {
        case PLIST_UINT: {
            // Only an unsigned getter exists; negatives come back through int64.
            std::uint64_t v = 0;
            plist_get_uint_val(node, &v);
            // For example, -5 arrives as 18446744073709551611, and the cast to int64 turns it back
            // into -5 before it becomes a double.
            return static_cast<double>(static_cast<std::int64_t>(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return v;
        }
        default:
            return std::nullopt;
    }
}

std::optional<double> number(plist_t dict, const std::string& key) { return number(find(dict, key)); }

std::optional<std::string> text(plist_t dict, const std::string& key) {
    plist_t node = find(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    // By pointer and length: libplist's copying getter aborts the program on a NUL inside the text.
    std::uint64_t length = 0;
    const char* value = plist_get_string_ptr(node, &length);
    if (!value) return std::nullopt;
    // This copy lets the text outlive the tree, unlike the pointers that find() returns.
    std::string out(value, length);
    if (out.find('\0') != std::string::npos) {
        warn("property list: the text of \"%s\" holds a NUL byte; it is not used", key.c_str());
        return std::nullopt;
    }
    return out;
}

std::optional<bool> flag(plist_t dict, const std::string& key) {
    plist_t node = find(dict, key);
    if (!node) return std::nullopt;
    if (plist_get_node_type(node) == PLIST_BOOLEAN) {
        std::uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return v != 0;
    }
    // Numbers count as flags too: 0 is false, and 1 or 0.5 is true. A string such as "true" is
    // neither, so it reads as missing.
    if (auto n = number(node)) return *n != 0;
    return std::nullopt;
}

plist_t dictionary(plist_t dict, const std::string& key) {
    plist_t node = find(dict, key);
    return isDictionary(node) ? node : nullptr;
}

plist_t array(plist_t dict, const std::string& key) {
    plist_t node = find(dict, key);
    return node && plist_get_node_type(node) == PLIST_ARRAY ? node : nullptr;
}

// The keys are copies but the values still belong to the tree, so the list must not be used after
// the tree is freed.
std::vector<std::pair<std::string, plist_t>> entries(plist_t dict) {
    std::vector<std::pair<std::string, plist_t>> out;
    if (!isDictionary(dict)) return out;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    while (it) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &key, &value);
        // A null key is how libplist reports the end. `it` itself stays non-null, so without this
        // break the loop would not stop.
        if (!key) break;
        out.emplace_back(key, value);
        // libplist allocates each key for the caller, and the string in `out` has already copied
        // it.
        std::free(key);
    }
    std::free(it);
    // Key order, so that loading does not depend on how the file was written.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

std::vector<plist_t> items(plist_t array) {
    std::vector<plist_t> out;
    // Null or another type gives an empty list, so a caller can loop over the result without
    // checking first.
    if (!array || plist_get_node_type(array) != PLIST_ARRAY) return out;
    const std::uint32_t n = plist_array_get_size(array);
    for (std::uint32_t i = 0; i < n; ++i) out.push_back(plist_array_get_item(array, i));
    return out;
}

}  // namespace engine::plist
