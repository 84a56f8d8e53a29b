// Utilities: language, text table, localised sound names, host bridge, text helpers and layout.
// The table is read once at start; a missing or broken file leaves the built-in English texts, and
// a lookup the table cannot answer falls back to English, then to the key, so no screen is blank.
#include "game/util/utilities.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/gfx/label.h"
#include "engine/platform/files.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/util/english_texts.h"
#include "game/util/settings_keys.h"

namespace {

// In the order of the language choice's flags.
constexpr std::array<const char*, 12> kLanguageCodes = {"en", "jp", "fr", "ge", "tc", "sc",
                                                        "ko", "sp", "ru", "fa", "bp", "ar"};
constexpr float kDesignWidth = 1024;
constexpr float kDesignHeight = 640;
constexpr const char* kTextTableFile = "kolirama.j";

// key -> language code -> text
using TextTable = std::map<std::string, std::map<std::string, std::string>>;

struct UtilitiesState {
    std::string language = "en";
    TextTable table;
    std::set<std::string> reportedMisses;  // "key/lang" already logged, so a label set every frame logs once
};

UtilitiesState& state() { return engine::director().kept<UtilitiesState>(); }

TextTable builtInTable() {
    TextTable table;
    for (const auto& [key, text] : englishTexts()) table[key]["en"] = text;
    return table;
}

// The file's texts over the built-in English ones. Members that are not objects of strings are
// skipped with a log line; the rest of the table still counts.
void mergeTextTable(const std::string& json, const std::string& path, TextTable& table) {
    cJSON* root = cJSON_ParseWithLength(json.data(), json.size());
    if (!root || !cJSON_IsObject(root)) {
        engine::warn("text table %s is not a JSON object; using the built-in English texts", path.c_str());
        cJSON_Delete(root);
        return;
    }
    for (const cJSON* entry = root->child; entry; entry = entry->next) {
        if (!cJSON_IsObject(entry) || !entry->string) {
            engine::warn("text table %s: entry \"%s\" is not an object of texts; skipped", path.c_str(),
                         entry->string ? entry->string : "?");
            continue;
        }
        for (const cJSON* text = entry->child; text; text = text->next) {
            if (!cJSON_IsString(text) || !text->string) {
                engine::warn("text table %s: \"%s\" in \"%s\" is not a text; skipped",
                             text->string ? text->string : "?", path.c_str(), entry->string);
                continue;
            }
            table[entry->string][text->string] = text->valuestring;
        }
    }
    cJSON_Delete(root);
}

TextTable loadTextTable() {
    TextTable table = builtInTable();
    const std::string path = engine::assetLabel("", kTextTableFile);
    const auto json = engine::readAsset("", kTextTableFile);
    if (!json) {
        engine::warn("text table %s cannot be read; using the built-in English texts", path.c_str());
        return table;
    }
    mergeTextTable(*json, path, table);
    return table;
}

}  // namespace

void Utilities::initUtilities() {
    UtilitiesState& s = state();
    s.reportedMisses.clear();

    // The device language; a host that cannot say, or a language we have no texts for, gives English.
    std::string code = engine::director().host().language().value_or("");
    if (!Utilities::isLanguageCode(code)) {
        engine::log("no game language for the device language \"%s\"; using en", code.c_str());
        code = "en";
    }

    engine::Store& store = engine::director().store();
    if (store.getBool(keys::forcedLanguage)) {
        engine::log("IS FORCED LANGUAGE");
        const std::string chosen = store.getString(keys::lastLanguage);
        if (Utilities::isLanguageCode(chosen)) {
            code = chosen;
        } else {
            engine::warn("stored language \"%s\" is not a game language; keeping %s", chosen.c_str(),
                         code.c_str());
        }
    }
    s.language = code;
    engine::log("LANGUAGE");
    store.setBool(keys::english, code == "en");
    engine::Label::setLanguage(code);

    s.table = loadTextTable();
}

const std::string& Utilities::languageString() { return state().language; }

void Utilities::setLanguage(const std::string& code) {
    state().language = code;
    engine::director().store().setBool(keys::english, code == "en");
    engine::Label::setLanguage(code);
}

const std::array<const char*, 12>& Utilities::languageCodes() { return kLanguageCodes; }

bool Utilities::writesRightToLeft() {
    const std::string& code = languageString();
    return code == "ar" || code == "fa";
}

bool Utilities::isLanguageCode(const std::string& code) {
    return std::any_of(kLanguageCodes.begin(), kLanguageCodes.end(),
                       [&](const char* c) { return code == c; });
}

int Utilities::languageNumber(const std::string& code) {
    const auto at =
        std::find_if(kLanguageCodes.begin(), kLanguageCodes.end(), [&](const char* c) { return code == c; });
    return at == kLanguageCodes.end() ? 1 : static_cast<int>(at - kLanguageCodes.begin()) + 1;
}

std::string Utilities::localizedString(const std::string& key) {
    UtilitiesState& s = state();
    const std::string& lang = s.language;
    const auto entry = s.table.find(key);
    if (entry != s.table.end()) {
        const auto text = entry->second.find(lang);
        if (text != entry->second.end()) {
            engine::log("key : %s, localized string : %s", key.c_str(), text->second.c_str());
            return text->second;
        }
    }

    std::string fallback = key;
    if (entry != s.table.end()) {
        const auto english = entry->second.find("en");
        if (english != entry->second.end()) fallback = english->second;
    }
    if (s.reportedMisses.insert(key + "/" + lang).second) {
        engine::warn("text table has no \"%s\" text for key \"%s\"; showing \"%s\"", lang.c_str(),
                     key.c_str(), fallback.c_str());
    }
    return fallback;
}

std::string Utilities::localizedSound(const std::string& name) {
    // No sound stays no sound in every language.
    if (name.empty() || engine::director().store().getBool(keys::english)) return name;
    return state().language + "_" + name;
}

std::string Utilities::localFont() { return "RussoOne-Regular.ttf"; }

std::string Utilities::replaceStringWithStringFromString(const std::string& search,
                                                         const std::string& replacement,
                                                         const std::string& text) {
    const auto at = search.empty() ? std::string::npos : text.find(search);
    if (at == std::string::npos) return text;
    std::string result = text;
    result.replace(at, search.size(), replacement);
    return result;
}

std::string Utilities::append(const std::string& a, const std::string& b) { return a + b; }

std::string Utilities::append(const std::string& a, int n, const std::string& b) {
    return a + std::to_string(n) + b;
}

void Utilities::openURL(const std::string& link) { engine::director().host().openURL(link); }

void Utilities::warnSettings() { engine::director().host().warnSettings(); }

float Utilities::designWidth() { return kDesignWidth; }

float Utilities::designHeight() { return kDesignHeight; }

// The smaller of the two scales fits the whole design area in the window (on a tie, the x scale).
float Utilities::getScaleNeededForInnerLayer() {
    const engine::Size window = engine::director().windowSize();
    const float sx = window.width / kDesignWidth;
    const float sy = window.height / kDesignHeight;
    return sx > sy ? sy : sx;
}

// Margins that centre the scaled design area: side bars on wide windows, bars above and below on
// tall ones. The content scale factor is 1, so window points are pixels.
engine::Vec2 Utilities::getLayerPositionForInnerLayer() {
    const engine::Size window = engine::director().windowSize();
    const float sx = window.width / kDesignWidth;
    const float sy = window.height / kDesignHeight;
    if (sx > sy) {
        engine::log("BOO 1 : %f , %f, %f", static_cast<double>(window.width),
                    static_cast<double>(kDesignWidth),
                    static_cast<double>((window.width - kDesignWidth) / 2));
        return {(window.width - kDesignWidth * sy) / 2, 0};
    }
    engine::log("BOO 2");
    return {0, (window.height - kDesignHeight * sx) / 2};
}

void Utilities::placeInnerLayer(engine::Node& layer) {
    layer.setAnchorPoint({0, 0});
    layer.setScale(getScaleNeededForInnerLayer());
    layer.setPosition(getLayerPositionForInnerLayer());
}
