// The keys of the stored settings, one place for every screen that reads or writes them.
#pragma once

#include <string>

// The activities are numbered 1 to kActivities.
inline constexpr int kActivities = 18;

namespace keys {
inline constexpr const char* setup = "setup_7";
inline constexpr const char* optionsSound = "options_sound";
inline constexpr const char* english = "EN";
inline constexpr const char* forcedLanguage = "forced_language";
inline constexpr const char* lastLanguage = "last_language";
inline constexpr const char* languageMainMenu = "language_main_menu";
inline constexpr const char* whichCrayon = "whichCrayon";
inline constexpr const char* nbRightQuestionsInRow = "nbRightQuestionsInRow";
inline constexpr const char* lastQuestionNumber = "lastQuestionNumber";
inline constexpr const char* didPlaySecondSong = "didPlaySecondSong";
inline constexpr const char* reviewDone = "reviewDone";
// A question left alone is asked again (on from the first start).
inline constexpr const char* nudge = "nudge";
// A symbol on each crayon and on what it paints, for children who cannot tell the colours apart.
inline constexpr const char* crayonSymbols = "crayon_symbols";
// A parent's recordings are played in place of the game's own voice (on while never written).
inline constexpr const char* ownVoice = "own_voice";
// "options_1" ... "options_18": activity n takes part in the rotation.
inline std::string options(int n) { return "options_" + std::to_string(n); }
}  // namespace keys
