// What every activity shares: its container and activity screen, the question banner with its
// shrink rule, the speaker button that asks again, the spoken question and the end of a question.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/label.h"
#include "engine/input/menu.h"

class GameLayer;
class Question;
class ScaleButton;

// The delay between the question and its asked word, for one language.
struct LanguageDelay {
    std::string_view code;
    float seconds;
};

// The spoken question: `question` at once and `word` after a delay. English plays both names as
// they are after englishDelay; every other language plays their localised variants after its
// own delay from `delays`, and a language missing from the table plays nothing. An empty word
// is no second sound, and an empty table lets every language speak at once. A question recorded
// whole in the other languages names that recording in localQuestion (before localisation):
// they speak it alone at once instead, as "qgame16-1.mp3" stands for the English "qgame161.mp3".
// A word that is also said at a tap or in a count names the question's own copy of it in
// togetherWord ("q3.mp3" for "3.mp3"): where the word starts together with the question (its delay
// is 0.01 s), that copy is played, as it ends where the longest asked word ends and the rest of the
// sentence follows at once; a tap must not wait as the copy does.
struct QuestionVoice {
    std::string question;
    std::string word;
    float englishDelay = 0;
    std::vector<LanguageDelay> delays;
    std::string localQuestion = {};  // empty: every language speaks question and word
    std::string togetherWord = {};   // empty: the word itself also where both start together
};

// The banner: the English text, or the text-table entry of key with its first "XXXX" replaced
// by `replacement` (when there is one).
struct BannerText {
    std::string english;
    std::string key;
    std::string replacement;
};

class Activity : public engine::Layer {
  public:
    // Speaks the question; also the speaker button's callback.
    virtual void askQuestion() = 0;
    // All needed right answers are given: the next screen in 3.5 s, and the celebration.
    virtual void gameDone();

    Question* container() const;
    GameLayer* screen() const;
    // The banner and the speaker button placed again by the window's edges (the window was resized).
    void followWindowEdges();

  protected:
    // The text the banner shows in the current language.
    static std::string bannerText(const BannerText& banner);
    // Adds the banner label centred under the pink bar, shrunk until it fits between the back
    // and speaker buttons on this window (and at most 870 units), clear of both.
    engine::Label* addBanner(const std::string& text);
    // Adds the speaker button in the top right corner.
    ScaleButton* addSpeakerButton();
    // Speaks voice through the container.
    void speak(const QuestionVoice& voice);
    // The activity screen's position divided by its scale: where the window's edges are.
    engine::Vec2 screenOffset() const;

  private:
    void placeBanner();
    void placeSpeaker();
    engine::Label* bannerLabel_ = nullptr;
    ScaleButton* speakerButton_ = nullptr;
};

// What a letter picture says: its own name where the language names letters its own way
// ("fr", "sp", "bp", "ge" and "en"), the English name everywhere else.
std::string letterItemSound(int letter);
