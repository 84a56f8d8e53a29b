// Utilities: the game's language, its text table and localised sound names, the host bridge, small
// text helpers and the layout helpers that fit the 1024 x 640 design space into any window.
#pragma once

#include <array>
#include <string>

#include "engine/core/types.h"

namespace engine {
class Node;
}

class Utilities {
  public:
    // Once at start, before any scene: design size, language (host, or the hand-chosen one),
    // "EN", and the text table "kolirama.j".
    static void initUtilities();

    // --- language -----------------------------------------------------------------------------
    static const std::string& languageString();
    // The twelve codes in the order of the language choice's flags 1 to 12: "en", "jp", "fr",
    // "ge", "tc", "sc", "ko", "sp", "ru", "fa", "bp", "ar".
    static const std::array<const char*, 12>& languageCodes();
    static bool isLanguageCode(const std::string& code);
    // Arabic and Persian: their pages read from the right.
    static bool writesRightToLeft();
    // The flag number (1 to 12) of a code, as the flag pictures are numbered; 1 for any other code.
    static int languageNumber(const std::string& code);
    // Makes code the current language and stores "EN" = (code == "en").
    static void setLanguage(const std::string& code);
    // The text of key in the current language; the English text, else the key itself, when the
    // table lacks it (logged).
    static std::string localizedString(const std::string& key);
    // name unchanged in English, else code + "_" + name.
    static std::string localizedSound(const std::string& name);
    static std::string localFont();  // "RussoOne-Regular.ttf"

    // --- text helpers -------------------------------------------------------------------------
    static std::string replaceStringWithStringFromString(const std::string& search,
                                                         const std::string& replacement,
                                                         const std::string& text);
    static std::string append(const std::string& a, const std::string& b);
    static std::string append(const std::string& a, int n, const std::string& b);

    // --- host bridge --------------------------------------------------------------------------
    static void openURL(const std::string& link);
    static void warnSettings();

    // --- layout -------------------------------------------------------------------------------
    static float designWidth();   // 1024
    static float designHeight();  // 640
    static float getScaleNeededForInnerLayer();
    static engine::Vec2 getLayerPositionForInnerLayer();
    // The usual way a scene places its inner layer: anchor (0, 0), that scale and position.
    static void placeInnerLayer(engine::Node& layer);
};
