// A parent's recordings of the lines a child hears, kept on the device in the data folder beside
// the settings ("voices/CODE/NAME.wav", saved as the settings are) and never sent anywhere. They
// are one step of every sound's lookup: while "own_voice" is on (it is, unless the parent switched
// it off), a line recorded in the game's language plays the recording, every other sound the
// packaged clip, with the same timings.
//
// The folder is read once per language. A file that is not a recording of a line of the game
// (another name, a damaged or foreign file) is ignored with one log line, and its line plays the
// packaged clip. Only the game that holds the data folder writes there: another one started on the
// same folder plays the recordings it found and keeps no new ones.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "game/recordings/voice_lines.h"
#include "voice_rules/clip.h"

class Recordings {
  public:
    // The recordings beside the running settings, opened on first use (none can be kept when the
    // settings live in memory only).
    static Recordings& get();
    // Forgets the open recordings: the next get() reads the folder again (a new launch).
    static void close();
    // Makes them the step of the running audio's sound lookup.
    static void useInSoundLookup();

    // `folder` holds a folder per language; empty: nowhere to keep recordings.
    explicit Recordings(std::string folder) : folder_(std::move(folder)) {}

    // The lookup step: the parent's recording of a packaged sound, or an empty path.
    engine::Replacement replacement(const std::string& sound);

    // The lines of the game's language, and whether each is recorded.
    const std::vector<VoiceLine>& lines();
    bool isRecorded(const VoiceLine& line);
    int recordedCount();

    // False while this game may not write the data folder (settings in memory only, or another
    // game holds the folder).
    bool canKeep() const;
    // Keeps a take, made ready by the recorder, for its line; false (logged) when it cannot.
    bool keep(const VoiceLine& line, const voice_rules::Clip& take);
    void remove(const VoiceLine& line);
    // Every recording, in every language.
    void removeAll();

    // "own_voice": the recordings are played.
    static bool ownVoice();
    static void setOwnVoice(bool on);

  private:
    // Reads the folder of the game's language if it is not the one read.
    void index();
    std::string pathOf(const VoiceLine& line) const;
    bool acceptable(const std::string& path, const VoiceLine& line) const;
    void changed();

    std::string folder_;
    std::string code_;                      // the language read, empty before
    std::vector<VoiceLine> lines_;          // of that language
    std::map<std::string, int> bySound_;    // sound, or a question's copy of it -> index in lines_
    std::map<std::string, bool> recorded_;  // sound -> a usable recording lies in the folder
};
