// The lines a child hears in one language, as the asset pipeline packages them
// ("voices/CODE.tsv"): each line's sound, its words and the place the game plays it in, and the
// groups the parents' recorder shows them in, as the game uses them.
#pragma once

#include <string>
#include <vector>

struct VoiceLine {
    enum class Group {
        questions,
        letters,
        numbers,
        shapes,
        positions,
        objects,
        counting,
        faces,
        praise,
        frowns,
        more
    };

    std::string sound;  // the packaged name: "fr_l1.mp3" ("l1.mp3" in English)
    std::string base;   // without the language: "l1.mp3"
    std::string words;
    double nextAt = 0;  // when the sound after it starts, from its own start (0: nothing follows)
    double lead = 0;    // the pause before its voice, where the asked word is said first
    // The question's own copies of a word, which play the parent's take of it too ("jp_q3.mp3").
    std::vector<std::string> copies;
    Group group = Group::more;

    // The file a parent's recording of it is kept in: "l1.wav".
    std::string fileName() const;
    // The longest take that may be kept for it, voice only.
    double longestVoice() const;
};

inline constexpr int kLineGroups = 11;
// The text key of a group's name ("rec_group_letters").
const char* groupKey(VoiceLine::Group group);

// The language's lines in the order of the table; a missing or broken table is logged and gives
// none.
std::vector<VoiceLine> readVoiceLines(const std::string& code);
