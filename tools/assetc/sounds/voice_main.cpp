// kolirama_voices: speaks one language's voice lines with espeak-ng into levelled MP3 files, or takes
// a person's recording of the line where one lies in the recorded folder.
//
// Each clip, spoken or recorded, is trimmed of silence, brought to the same loudness and encoded. A cache
// beside the build remembers, per file, the key of what it was made from (words, voice settings, encoder,
// this program's own bytes) and the moments its voice starts and ends, so an unchanged line is
// never spoken again and the delay checks need no decoding.
//
// Questions that another recording follows after a delay must be over by then, and so must sounds
// the game plays one after another at a fixed pace (counting, what comes next) before the next of
// the row; a line that is a little long is spoken faster (never faster than the language's fastest
// pace) until it fits, and one that would leave a long silence before the asked word is spoken more
// slowly (never below kMaxSlowDown). Where both start together (0.01 s), the question gets a
// leading pause as long as the longest asked word, and asked words are kept short enough that the
// shortest of them is not followed by a long wait; where the asked words are heard only in that
// question, each starts late enough to end where the longest does, so the rest follows every word
// at once. Asked words that are also said at a tap or in a count cannot wait: the question has
// its own copy of each ("q3.mp3" says the words of "3.mp3"), made the same way and moved to end
// together. A word too short for a small child to catch is spoken more slowly. The cheers are said
// by a small crowd of voices.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetc/common/content_hash.h"
#include "tools/assetc/common/files.h"
#include "tools/assetc/common/run_program.h"
#include "tools/assetc/sounds/chorus.h"
#include "tools/assetc/sounds/mp3_encoder.h"
#include "tools/assetc/sounds/pronounce.h"
#include "tools/assetc/sounds/recording_sheet.h"
#include "tools/assetc/sounds/text_table.h"
#include "voice_rules/take_rules.h"

namespace fs = std::filesystem;
using namespace assetc;
using namespace voice_rules;

namespace {

constexpr double kRoomGap = 0.1;            // pause after the asked word when both start together
constexpr double kMaxSpeedUp = 1.35;        // where a language names no fastest pace: faster would be
                                            // too fast for a small child
constexpr double kMaxSlowDown = 0.8;        // slower than this drags
constexpr double kLongestWait = 0.45;       // silence a question may leave before the asked word
constexpr double kLongestAskedWord = 0.95;  // a word asked together with its question
constexpr double kLongestGapInside = 0.15;  // silence between a word that ends together and the rest
constexpr int kSlowestRate = 80;            // espeak-ng speaks no slower
const Mp3Settings kMp3{56};                 // at 44.1 kHz: the lowest rate whose decoded timing stays exact

struct Options {
    std::string code, lines, voices, delays, spacings, chorus, names, out, cache, review, pronounce, recorded,
        table;
    int jobs = 1;
};

struct Voice {
    std::string name;
    int pitch = 50;
    int rate = 140;
    int fastest = 0;  // words a minute
};

using Names = std::vector<std::string>;

struct Delay {
    double seconds = 0;
    Names askedWords;                           // as the question plays them, only where both start together
    bool endTogether = false;                   // each asked word ends where the longest does
    std::map<std::string, std::string> copyOf;  // a question's own copy of a word -> that word
    bool together() const { return seconds < 0.05; }
};

// The marks of the last column of the delay table: the asked words themselves are moved, or the
// question has its own copies of them, "q" + the word's name.
const std::string kEndTogether = "end together";
const std::string kCopiesEndTogether = "copies end together";

struct Made {
    std::string key;
    double start = 0, end = 0, loudness = 0;
    int rate = 0;                                 // 0: a person's recording
    std::string reading;                          // the phonemes espeak-ng read the line as
    double lead = 0;                              // the silence put before the voice
    double ownEnd() const { return end - lead; }  // where the voice would end without it
};

struct Job {
    std::string base;  // name without the language prefix
    std::string words;
    std::string spoken;      // what espeak-ng reads
    std::string recorded;    // a person's recording of the line, if there is one
    double mustEndBy = 0;    // 0 = no limit
    bool fillDelay = false;  // the asked word follows mustEndBy after the start: leave no long wait
    double room = 0;         // leading pause for the asked word
};

bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--code")
            o.code = v;
        else if (k == "--lines")
            o.lines = v;
        else if (k == "--voices")
            o.voices = v;
        else if (k == "--delays")
            o.delays = v;
        else if (k == "--spacings")
            o.spacings = v;
        else if (k == "--chorus")
            o.chorus = v;
        else if (k == "--names")
            o.names = v;
        else if (k == "--out")
            o.out = v;
        else if (k == "--cache")
            o.cache = v;
        else if (k == "--review")
            o.review = v;
        else if (k == "--pronounce")
            o.pronounce = v;
        else if (k == "--recorded")
            o.recorded = v;
        else if (k == "--table")
            o.table = v;
        else if (k == "--jobs")
            o.jobs = std::clamp(std::atoi(v.c_str()), 1, 2);
        else
            return false;
    }
    return !o.code.empty() && !o.lines.empty() && !o.voices.empty() && !o.names.empty() && !o.out.empty() &&
           !o.cache.empty();
}

std::string fileName(const std::string& code, const std::string& base) {
    return code == "en" ? base : code + "_" + base;
}

// "qgame1.mp3" is recorded as "qgame1.wav".
std::string recordingName(const std::string& base) {
    return fs::path(base).replace_extension(".wav").string();
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

Names splitAtSpaces(const std::string& list) {
    Names names;
    size_t at = 0;
    while (at < list.size()) {
        size_t sp = list.find(' ', at);
        if (sp == std::string::npos) sp = list.size();
        if (sp > at) names.push_back(list.substr(at, sp - at));
        at = sp + 1;
    }
    return names;
}

// espeak-ng writes one line of phonemes per clause.
std::string oneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (c != ' ' || (!line.empty() && line.back() != ' ')) line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// For a clip that is too long: what was already tried.
std::map<std::string, Made> readCache(const std::string& path) {
    std::map<std::string, Made> cache;
    std::vector<TableRow> rows;
    readTable(path, rows);
    for (const TableRow& r : rows) {
        if (r.cells.size() < 6) continue;
        cache[r.cells[0]] = Made{r.cells[1],
                                 std::atof(r.cells[2].c_str()),
                                 std::atof(r.cells[3].c_str()),
                                 std::atof(r.cells[4].c_str()),
                                 std::atoi(r.cells[5].c_str()),
                                 r.cells.size() > 6 ? r.cells[6] : "",
                                 r.cells.size() > 7 ? std::atof(r.cells[7].c_str()) : 0.0};
    }
    return cache;
}

void writeCache(const std::string& path, const std::map<std::string, Made>& cache) {
    std::string text = "# file\tkey\tvoice starts\tvoice ends\tloudness dB\trate\treading\tlead\n";
    for (const auto& [name, m] : cache) {
        char line[256];
        std::snprintf(line, sizeof line, "\t%s\t%.3f\t%.3f\t%.2f\t%d\t", m.key.c_str(), m.start, m.end,
                      m.loudness, m.rate);
        char lead[32];
        std::snprintf(lead, sizeof lead, "\t%.2f\n", m.lead);
        text += name + line + m.reading + lead;
    }
    writeFile(path, text);
}

// A sheet for people: every clip of the language with its words, when its voice starts and ends,
// how fast it was spoken and how espeak-ng read it (stress and sounds), to read through instead of
// listening to a thousand files.
void writeReview(const Options& o, const std::vector<std::string>& expected,
                 const std::map<std::string, std::string>& words, const std::map<std::string, Made>& cache) {
    fs::create_directories(o.review);
    std::ofstream out(o.review + "/voices-" + o.code + ".tsv", std::ios::trunc);
    out << "# file\tvoice from (s)\tto (s)\trate\twords\tread as\n";
    for (const std::string& base : expected) {
        std::string name = fileName(o.code, base);
        auto m = cache.find(name);
        auto w = words.find(base);
        char times[64] = "-\t-\t-";
        if (m != cache.end() && m->second.rate == 0)
            std::snprintf(times, sizeof times, "%.2f\t%.2f\trecorded", m->second.start, m->second.end);
        else if (m != cache.end())
            std::snprintf(times, sizeof times, "%.2f\t%.2f\t%d", m->second.start, m->second.end,
                          m->second.rate);
        out << name << '\t' << times << '\t' << (w != words.end() ? w->second : "(no line)") << '\t'
            << (m != cache.end() ? m->second.reading : "") << '\n';
    }
}

class Speaker {
  public:
    Speaker(const Options& o, const Voice& v, const Chorus& chorus, std::string toolHash)
        : options_(o), voice_(v), chorus_(chorus), toolHash_(std::move(toolHash)) {}

    std::string keyOf(const Job& job) const {
        char room[32];
        std::snprintf(room, sizeof room, "%.2f %.3f %d", job.room, job.mustEndBy, int(job.fillDelay));
        ContentHash key;
        key.add(toolHash_).add(room).add(describe(kMp3));
        if (!job.recorded.empty()) return key.add("recorded").add(hashFile(job.recorded)).hex();
        if (chorus_.says(job.base)) key.add("chorus").add(chorus_.describe());
        return key.add(voice_.name)
            .add(std::to_string(voice_.pitch))
            .add(std::to_string(voice_.rate))
            .add(std::to_string(voice_.fastest))
            .add(job.spoken)
            .hex();
    }

    // Speaks, levels and encodes one clip; false with a message when a program fails.
    bool make(const Job& job, int worker, Made& made) const {
        // Two builds of one tree may speak the same language at once: scratch files carry the pid.
        std::string scratch = options_.cache + "/" + options_.code + "." + std::to_string(getpid()) + ".w" +
                              std::to_string(worker);
        std::string target = options_.out + "/" + fileName(options_.code, job.base);
        int rate = 0;
        Clip clip;
        std::string reading;
        if (!job.recorded.empty()) {
            if (!loadRecording(job.recorded, clip) || !read(job.spoken, scratch, reading)) return false;
        } else if (chorus_.says(job.base)) {
            rate = voice_.rate;
            if (!sing(job.spoken, scratch, clip, reading)) return false;
            upsampleTwice(clip);
        } else {
            rate = voice_.rate;
            for (int attempt = 0; attempt < 5; ++attempt) {
                if (!speak(voice_, job.spoken, rate, scratch, clip, reading)) return false;
                int better = betterRate(job, rate, soundingSpan(clip, kSilenceDb));
                if (better == rate) break;
                rate = better;
            }
            upsampleTwice(clip);
        }
        finishLine(clip, job.room);
        SoundSpan span = soundingSpan(clip, kSilenceDb);
        made = Made{keyOf(job), span.start, span.end, activeLoudnessDb(clip), rate, reading, job.room};
        return encodeMp3(clip, scratch + ".wav", target, kMp3);
    }

  private:
    // The pace at which the line fits: fast enough to be over before the next sound, slow enough
    // to leave no long wait before it and to last long enough to be heard.
    int betterRate(const Job& job, int rate, SoundSpan span) const {
        double limit = job.mustEndBy - kGapBeforeNext - 0.02;
        int fastest = voice_.fastest;
        int slowest = std::max(kSlowestRate, int(voice_.rate * kMaxSlowDown));
        if (job.mustEndBy > 0 && span.end > limit)
            return std::min(fastest, std::max(rate + 1, int(std::ceil(rate * span.end / limit * 1.03))));
        if (job.fillDelay && span.end < job.mustEndBy - kLongestWait && rate > slowest)
            return std::max(slowest, int(rate * span.end / (job.mustEndBy - kLongestWait + 0.1)));
        double voiced = span.end - span.start;
        // With a margin: the encoded clip, decoded, sounds a little shorter than the one measured here.
        if (voiced < kShortestVoice + 0.04 && rate > kSlowestRate)
            return std::max(kSlowestRate, std::min(rate - 1, int(rate * voiced / (kShortestVoice + 0.06))));
        return rate;
    }

    // A person's take: 44.1 kHz as packaged, or 22.05 kHz like the synthesised voice.
    bool loadRecording(const std::string& path, Clip& clip) const {
        std::string error;
        if (!readWave(path, clip, error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return false;
        }
        if (clip.rate == 22050) {
            upsampleTwice(clip);
        } else if (clip.rate != 44100) {
            std::fprintf(stderr, "error: %s is recorded at %d Hz: save it at 44100 Hz\n", path.c_str(),
                         clip.rate);
            return false;
        }
        const Fault fault = prepareTake(clip);
        if (fault != Fault::none) std::fprintf(stderr, "error: %s %s\n", path.c_str(), describe(fault));
        return fault == Fault::none;
    }

    bool level(Clip& clip, const std::string& what) const {
        if (trimAndLevel(clip)) return true;
        std::fprintf(stderr, "error: %s %s\n", what.c_str(), describe(Fault::silent));
        return false;
    }

    // espeak-ng speaks the words into `clip` (or, without a clip, only says how it reads them).
    bool runEspeak(const Voice& voice, const std::string& words, int rate, const std::string& scratch,
                   Clip* clip, std::string& reading) const {
        std::string text = scratch + ".txt", wave = scratch + ".espeak.wav", phonemes = scratch + ".pho";
        std::ofstream(text, std::ios::trunc) << words << "\n";
        std::vector<std::string> argv = {"espeak-ng", "-b",
                                         "1",         "-z",
                                         "-x",        "--phonout=" + phonemes,
                                         "-v",        voice.name,
                                         "-p",        std::to_string(voice.pitch),
                                         "-s",        std::to_string(rate)};
        if (clip) {
            argv.insert(argv.end(), {"-w", wave});
        } else {
            argv.push_back("-q");
        }
        argv.insert(argv.end(), {"-f", text});
        bool ok = runProgram(argv);
        std::string error;
        ok = ok && (!clip || readWave(wave, *clip, error));
        reading = oneLine(readFile(phonemes).value_or(""));
        std::error_code ec;
        fs::remove(text, ec);
        fs::remove(wave, ec);
        fs::remove(phonemes, ec);
        if (!ok)
            std::fprintf(stderr, "error: espeak-ng could not read \"%s\" (%s) %s\n", words.c_str(),
                         voice.name.c_str(), error.c_str());
        return ok;
    }

    // What espeak-ng would say for a line a person recorded, for the review sheet.
    bool read(const std::string& words, const std::string& scratch, std::string& reading) const {
        return runEspeak(voice_, words, voice_.rate, scratch, nullptr, reading);
    }

    bool speak(const Voice& voice, const std::string& words, int rate, const std::string& scratch, Clip& clip,
               std::string& reading) const {
        bool ok = runEspeak(voice, words, rate, scratch, &clip, reading);
        if (!ok) return false;
        return level(clip, "espeak-ng's reading of \"" + words + "\" (" + voice.name + ")");
    }

    // The crowd says the words together; each voice is levelled alone first so none drowns the
    // others, then the whole cheer is levelled like any clip.
    bool sing(const std::string& words, const std::string& scratch, Clip& clip, std::string& reading) const {
        Clip mix;
        const float gain = 1.0f / std::sqrt(float(chorus_.members.size()));
        for (const ChorusMember& m : chorus_.members) {
            Clip part;
            if (!speak(Voice{m.voice, m.pitch, m.rate, m.rate}, words, m.rate, scratch, part, reading))
                return false;
            mixIn(mix, part, m.lag, gain);
        }
        clip = std::move(mix);
        return level(clip, "the crowd's \"" + words + "\"");
    }

    const Options& options_;
    Voice voice_;
    const Chorus& chorus_;
    std::string toolHash_;
};

// What the tables say about one language.
struct Tables {
    Voice voice;
    std::map<std::string, std::string> words;  // sound name -> words
    std::vector<Pronunciation> pronunciations;
    std::map<std::string, Delay> delays;
    std::map<std::string, double> spacings;  // the shortest spacing each sound is played at
    std::vector<std::string> expected;       // every sound the game plays in this language
    std::set<std::string> expectedSet;
    std::set<std::string> askedTogether;          // words asked before a question that starts with them
    std::map<std::string, std::string> endsWith;  // an asked word -> the question whose words end together
    std::map<std::string, std::string> copyOf;    // a question's own copy of a word -> that word
    // The line the sound says, or its recording says: a copy's are its word's.
    std::string source(const std::string& base) const {
        auto c = copyOf.find(base);
        return c == copyOf.end() ? base : c->second;
    }
    Chorus chorus;
    int missing = 0;  // expected sounds without a line
    bool complete() const { return missing == 0; }
};

// Clips to make: asked words first, since a question that starts together with them needs their
// lengths.
struct Plan {
    std::vector<Job> first, second;
    int recorded = 0;
};

struct Tally {
    int made = 0, reused = 0, failed = 0;
};

bool readVoice(const Options& o, Voice& voice) {
    std::vector<TableRow> rows;
    if (!readTable(o.voices, rows)) {
        std::fprintf(stderr, "error: cannot read %s\n", o.voices.c_str());
        return false;
    }
    bool found = false;
    for (const TableRow& r : rows) {
        if (r.cells.size() >= 4 && r.cells[0] == o.code) {
            const int rate = std::atoi(r.cells[3].c_str());
            const int fastest = r.cells.size() > 4 ? std::atoi(r.cells[4].c_str()) : 0;
            voice = Voice{r.cells[1], std::atoi(r.cells[2].c_str()), rate,
                          fastest >= rate ? fastest : int(rate * kMaxSpeedUp)};
            found = true;
        }
    }
    if (!found) std::fprintf(stderr, "error: %s has no voice for \"%s\"\n", o.voices.c_str(), o.code.c_str());
    return found;
}

std::map<std::string, std::string> readWords(const Options& o) {
    std::map<std::string, std::string> words;
    std::vector<TableRow> rows;
    if (!readTable(o.lines, rows)) std::fprintf(stderr, "warning: %s: no voice lines yet\n", o.lines.c_str());
    for (const TableRow& r : rows) {
        if (r.cells.size() < 2 || r.cells[0].empty() || r.cells[1].empty()) {
            std::fprintf(stderr, "warning: %s:%d: expected sound-name<TAB>words, line skipped\n",
                         o.lines.c_str(), r.line);
            continue;
        }
        if (!words.emplace(r.cells[0], r.cells[1]).second)
            std::fprintf(stderr, "warning: %s:%d: %s appears twice, the first line counts\n", o.lines.c_str(),
                         r.line, r.cells[0].c_str());
    }
    return words;
}

std::map<std::string, Delay> readDelays(const Options& o) {
    std::map<std::string, Delay> delays;
    std::vector<TableRow> rows;
    if (!o.delays.empty() && !readTable(o.delays, rows))
        std::fprintf(stderr, "warning: cannot read %s, no delay checks\n", o.delays.c_str());
    for (const TableRow& r : rows) {
        if (r.cells.size() < 3 || r.cells[0] != o.code) continue;
        const std::string mark = r.cells.size() > 4 ? r.cells[4] : "";
        Delay d{std::atof(r.cells[2].c_str()),
                r.cells.size() > 3 ? splitAtSpaces(r.cells[3]) : Names{},
                mark == kEndTogether || mark == kCopiesEndTogether,
                {}};
        if (mark == kCopiesEndTogether) {
            for (std::string& w : d.askedWords) {
                d.copyOf["q" + w] = w;
                w = "q" + w;
            }
        }
        delays[r.cells[1]] = d;
    }
    return delays;
}

std::map<std::string, double> readSpacings(const Options& o) {
    std::map<std::string, double> spacings;
    std::vector<TableRow> rows;
    if (!o.spacings.empty() && !readTable(o.spacings, rows))
        std::fprintf(stderr, "warning: cannot read %s, no spacing checks\n", o.spacings.c_str());
    for (const TableRow& r : rows) {
        double spacing = r.cells.size() >= 2 ? std::atof(r.cells[0].c_str()) : 0;
        if (spacing <= 0) {
            std::fprintf(stderr, "warning: %s:%d: expected spacing<TAB>sounds, line skipped\n",
                         o.spacings.c_str(), r.line);
            continue;
        }
        for (const std::string& base : splitAtSpaces(r.cells[1])) {
            auto [at, fresh] = spacings.emplace(base, spacing);
            if (!fresh) at->second = std::min(at->second, spacing);
        }
    }
    return spacings;
}

// Every table the language needs; false when there is no voice to speak with.
bool readTables(const Options& o, Tables& t) {
    if (!readVoice(o, t.voice)) return false;
    t.words = readWords(o);
    if (!o.pronounce.empty() && !readPronunciations(o.pronounce, o.code, t.pronunciations))
        std::fprintf(stderr, "warning: cannot read %s, every word is read as written\n", o.pronounce.c_str());
    t.delays = readDelays(o);
    for (const auto& [base, d] : t.delays) {
        for (const auto& [copy, word] : d.copyOf) {
            t.copyOf[copy] = word;
            t.askedTogether.insert(word);
            auto w = t.words.find(word);
            if (w != t.words.end()) t.words[copy] = w->second;
        }
    }
    t.spacings = readSpacings(o);
    t.expected = readNameList(o.names);
    t.expectedSet = std::set<std::string>(t.expected.begin(), t.expected.end());
    for (const std::string& base : t.expected) {
        if (!t.words.count(base)) {
            std::fprintf(stderr, "warning: %s: no line for %s\n", o.lines.c_str(), base.c_str());
            ++t.missing;
        }
    }
    for (const auto& [base, w] : t.words) {
        if (!t.expectedSet.count(base))
            std::fprintf(stderr, "warning: %s: %s is not a sound the game plays in this language\n",
                         o.lines.c_str(), base.c_str());
    }
    for (const auto& [base, d] : t.delays) {
        t.askedTogether.insert(d.askedWords.begin(), d.askedWords.end());
        if (d.endTogether)
            for (const std::string& w : d.askedWords) t.endsWith[w] = base;
    }
    if (!o.chorus.empty() && !readChorus(o.chorus, t.chorus))
        std::fprintf(stderr, "warning: cannot read %s, the cheers are said by one voice\n", o.chorus.c_str());
    return true;
}

// Each line's job: what espeak-ng reads or which recording to take, and the time it must fit.
Plan plan(const Options& o, const Tables& t) {
    Plan p;
    for (const std::string& base : t.expected) {
        auto w = t.words.find(base);
        if (w == t.words.end()) continue;
        const std::string source = t.source(base);
        Job job{base, w->second, spokenForm(source, w->second, t.pronunciations), "", 0, false, 0};
        std::string take = o.recorded.empty() ? "" : o.recorded + "/" + recordingName(source);
        if (!take.empty() && fs::exists(take)) {
            job.recorded = take;
            ++p.recorded;
        }
        auto d = t.delays.find(base);
        if (d != t.delays.end() && d->second.together()) {
            p.second.push_back(job);
            continue;
        }
        if (d != t.delays.end()) {
            job.mustEndBy = d->second.seconds;
            job.fillDelay = base.rfind("qgame", 0) == 0;  // a question, not a word between two parts
        } else if (t.askedTogether.count(base)) {
            job.mustEndBy = kLongestAskedWord + kGapBeforeNext + 0.02;
        }
        auto s = t.spacings.find(base);
        if (s != t.spacings.end() && (job.mustEndBy == 0 || s->second < job.mustEndBy))
            job.mustEndBy = s->second;
        p.first.push_back(job);
    }
    return p;
}

// Makes the clips whose key changed, up to o.jobs at a time, and records them in the cache.
void makeClips(const Options& o, const Speaker& speaker, const std::vector<Job>& jobs,
               std::map<std::string, Made>& cache, Tally& tally) {
    std::mutex lock;
    std::atomic<size_t> next{0};
    auto work = [&](int worker) {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            std::string name = fileName(o.code, job.base);
            std::string key = speaker.keyOf(job);
            {
                std::lock_guard<std::mutex> guard(lock);
                auto c = cache.find(name);
                if (c != cache.end() && c->second.key == key && fs::exists(o.out + "/" + name)) {
                    ++tally.reused;
                    continue;
                }
            }
            Made result;
            bool ok = speaker.make(job, worker, result);
            std::lock_guard<std::mutex> guard(lock);
            if (ok) {
                cache[name] = result;
                ++tally.made;
            } else {
                cache.erase(name);
                ++tally.failed;
            }
        }
    };
    std::vector<std::thread> workers;
    for (int w = 1; w < o.jobs; ++w) workers.emplace_back(work, w);
    work(0);
    for (std::thread& t : workers) t.join();
}

// How long the longest of a question's asked words speaks.
double longestWord(const Options& o, const Delay& d, const std::map<std::string, Made>& cache) {
    double longest = 0;
    for (const std::string& w : d.askedWords) {
        auto c = cache.find(fileName(o.code, w));
        if (c != cache.end()) longest = std::max(longest, c->second.ownEnd());
    }
    return longest;
}

// The asked words first, those that end together moved to end where their longest does (a word
// keeps the lead it had until its length is known, so an unchanged word is not spoken again); then
// the questions that start with them, each with a leading pause as long as its longest word.
Tally speakAll(const Options& o, const Tables& t, const Speaker& speaker, Plan& p,
               std::map<std::string, Made>& cache) {
    Tally tally;
    for (Job& job : p.first) {
        auto c = cache.find(fileName(o.code, job.base));
        if (t.endsWith.count(job.base) && c != cache.end()) job.room = c->second.lead;
    }
    makeClips(o, speaker, p.first, cache, tally);
    std::vector<Job> moved;
    for (Job& job : p.first) {
        auto question = t.endsWith.find(job.base);
        auto c = cache.find(fileName(o.code, job.base));
        if (question == t.endsWith.end() || c == cache.end()) continue;
        const double longest = longestWord(o, t.delays.at(question->second), cache);
        const double lead = std::floor((longest - c->second.ownEnd()) * 100.0) / 100.0;
        // A hundredth either way is the measure's own wobble: speaking the word again would not settle it.
        if (std::abs(lead - job.room) < 0.015) continue;
        job.room = lead;
        moved.push_back(job);
    }
    makeClips(o, speaker, moved, cache, tally);
    for (Job& job : p.second)
        job.room = std::ceil((longestWord(o, t.delays.at(job.base), cache) + kRoomGap) * 100.0) / 100.0;
    makeClips(o, speaker, p.second, cache, tally);
    return tally;
}

// The review sheet of every clip and the recording script for people.
void writeSheets(const Options& o, const Tables& t, const std::map<std::string, Made>& cache) {
    writeReview(o, t.expected, t.words, cache);
    std::vector<SheetLine> sheet;
    for (const std::string& base : t.expected) {
        auto w = t.words.find(base);
        if (w == t.words.end() || t.copyOf.count(base)) continue;  // a copy is made from its word's take
        auto d = t.delays.find(base);
        std::string budget = "at least 0.3 s";
        double longest = t.askedTogether.count(base) ? kLongestAskedWord : 0;
        auto s = t.spacings.find(base);
        if (s != t.spacings.end())
            longest = std::min(longest > 0 ? longest : 1e9, s->second - kGapBeforeNext);
        if (d != t.delays.end() && d->second.together())
            budget = "starts after the asked word (the pause is added)";
        else if (d != t.delays.end())
            budget = "over within " + seconds(d->second.seconds - kGapBeforeNext);
        else if (longest > 0)
            budget = "0.3 s to " + seconds(longest);
        auto c = cache.find(fileName(o.code, base));
        std::string heard = c == cache.end()      ? "-"
                            : c->second.rate == 0 ? "recorded"
                                                  : seconds(c->second.end - c->second.start) + " synthesised";
        sheet.push_back(SheetLine{recordingName(base), w->second, budget, heard});
    }
    writeRecordingSheet(o.review + "/recording-" + o.code + ".html", o.code, sheet);
}

// The language espeak-ng switched to inside a reading ("(en)" in its phonemes), or "".
std::string switchedLanguage(const std::string& reading) {
    size_t open = reading.find('(');
    while (open != std::string::npos) {
        size_t close = reading.find(')', open);
        if (close == std::string::npos) return "";
        std::string inside = reading.substr(open + 1, close - open - 1);
        if (!inside.empty() && std::all_of(inside.begin(), inside.end(),
                                           [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; }))
            return inside;
        open = reading.find('(', close);
    }
    return "";
}

// One line for a clip that lasts longer than it may: which clip (the recording's own file when it
// is one), how long it lasts, how long it may last and why.
void reportTooLong(const char* level, const Options& o, const std::string& base, const std::string& file,
                   const Made& m, double limit, const std::string& why) {
    if (m.rate == 0) {
        std::fprintf(stderr, "%s: %s/%s lasts %.2f s, but %s may last %.2f s (%s): record it shorter\n",
                     level, o.recorded.c_str(), recordingName(base).c_str(), m.end, file.c_str(), limit,
                     why.c_str());
    } else {
        std::fprintf(
            stderr,
            "%s: %s lasts %.2f s even spoken at rate %d, but may last %.2f s (%s): say it shorter in %s\n",
            level, file.c_str(), m.end, m.rate, limit, why.c_str(), o.lines.c_str());
    }
}

// What the parents' recorder needs of every line, packaged with the game: its words, when the
// sound after it starts (0: nothing follows it), the pause its place leaves before its voice and
// the question's own copies of it, which play a parent's take of it too (a copy is no line of its
// own: a parent says the word once). A take the recorder keeps fits the same places as every
// packaged clip.
bool writeLineTable(const Options& o, const Tables& t, const Plan& p) {
    std::map<std::string, double> nextAt, lead;
    std::map<std::string, std::string> copies;
    auto follow = [&](const std::string& base, double at) {
        auto [it, fresh] = nextAt.emplace(t.source(base), at);
        if (!fresh) it->second = std::min(it->second, at);
    };
    for (const Job& job : p.first)
        if (job.mustEndBy > 0) follow(job.base, job.mustEndBy);
    for (const Job& job : p.second) {
        lead[job.base] = job.room;
        for (const std::string& w : t.delays.at(job.base).askedWords) follow(w, job.room);
    }
    for (const std::string& base : t.expected) {
        if (!t.copyOf.count(base)) continue;
        std::string& list = copies[t.source(base)];
        list += (list.empty() ? "" : " ") + fileName(o.code, base);
    }
    std::string text =
        "# file\twords\tnext sound at (s, 0: none)\tpause before the voice (s)\tthe question's copies\n";
    for (const std::string& base : t.expected) {
        auto w = t.words.find(base);
        if (w == t.words.end() || t.copyOf.count(base)) continue;
        char times[64];
        std::snprintf(times, sizeof times, "\t%.3f\t%.3f", nextAt.count(base) ? nextAt[base] : 0.0,
                      lead.count(base) ? lead[base] : 0.0);
        auto c = copies.find(base);
        text += fileName(o.code, base) + "\t" + oneLine(w->second) + times +
                (c == copies.end() ? "" : "\t" + c->second) + "\n";
    }
    return writeFile(o.table, text);
}

// Timing and reading checks, on fresh and cached clips alike: the number of faults found.
int checkClips(const Options& o, const Tables& t, const std::map<std::string, Made>& cache) {
    const char* level = t.complete() ? "error" : "warning";
    int violations = 0;
    for (const std::string& base : t.expected) {
        auto c = cache.find(fileName(o.code, base));
        if (c == cache.end()) continue;
        const Fault fault = timingFault(c->second.start, c->second.end, 0);
        if (fault == Fault::tooShort) {
            std::fprintf(stderr, "%s: %s: %s has only %.2f s of voice, too short to hear: %s\n", level,
                         o.lines.c_str(), base.c_str(), c->second.end - c->second.start,
                         c->second.rate == 0 ? "record it again, slower" : "write it out longer");
            ++violations;
        } else if (fault == Fault::tooLong) {
            reportTooLong(level, o, base, c->first, c->second, kLongestLine,
                          "no voice of the game lasts longer");
            ++violations;
        }
        // A word espeak-ng does not know in the language may be read by another language's voice.
        const std::string other = c->second.rate == 0 ? "" : switchedLanguage(c->second.reading);
        if (!other.empty()) {
            std::fprintf(stderr,
                         "%s: %s: espeak-ng reads part of %s with its \"%s\" voice: respell it in %s\n",
                         level, o.lines.c_str(), base.c_str(), other.c_str(),
                         o.pronounce.empty() ? "pronounce.tsv" : o.pronounce.c_str());
            ++violations;
        }
    }
    for (const auto& [base, d] : t.delays) {
        auto q = cache.find(fileName(o.code, base));
        if (q == cache.end()) continue;
        if (!d.together() && timingFault(q->second.start, q->second.end, d.seconds) == Fault::tooLong) {
            reportTooLong(level, o, base, q->first, q->second, d.seconds - kGapBeforeNext,
                          "the next sound starts at " + seconds(d.seconds));
            ++violations;
        } else if (!d.together() && base.rfind("qgame", 0) == 0 &&
                   q->second.end < d.seconds - kLongestWait - 0.05) {
            std::fprintf(stderr,
                         "warning: %s ends at %.2f s, %.2f s before the asked word: say a little more\n",
                         q->first.c_str(), q->second.end, d.seconds - q->second.end);
        }
        for (const std::string& w : d.askedWords) {
            auto c = cache.find(fileName(o.code, w));
            if (c == cache.end()) continue;
            if (timingFault(c->second.start, c->second.end, q->second.start) == Fault::tooLong) {
                std::fprintf(stderr, "%s: %s (%.2f s) runs into %s, whose voice starts at %.2f s\n", level,
                             c->first.c_str(), c->second.end, q->first.c_str(), q->second.start);
                ++violations;
            } else if (d.endTogether && q->second.start - c->second.end > kLongestGapInside) {
                std::fprintf(stderr,
                             "%s: %s ends at %.2f s, %.2f s before the rest in %s: a pause in the sentence\n",
                             level, c->first.c_str(), c->second.end, q->second.start - c->second.end,
                             q->first.c_str());
                ++violations;
            }
        }
    }
    for (const auto& [base, spacing] : t.spacings) {
        auto c = cache.find(fileName(o.code, base));
        if (c == cache.end() || !t.expectedSet.count(base)) continue;
        if (timingFault(c->second.start, c->second.end, spacing) == Fault::tooLong) {
            reportTooLong(level, o, base, c->first, c->second, spacing - kGapBeforeNext,
                          "the next sound of its row follows at " + seconds(spacing));
            ++violations;
        }
    }
    return violations;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::fprintf(
            stderr,
            "usage: kolirama_voices --code en --lines en.tsv --voices voices.tsv --delays delays.tsv "
            "[--spacings spacings.tsv] [--chorus chorus.tsv] --names expected.txt --out DIR --cache DIR "
            "[--pronounce pronounce.tsv] [--recorded DIR] [--table lines.tsv] [--review DIR] [--jobs 1|2]\n");
        return 2;
    }
    Tables tables;
    if (!readTables(o, tables)) return 1;
    Plan jobs = plan(o, tables);

    fs::create_directories(o.out);
    fs::create_directories(o.cache);
    const std::string cachePath = o.cache + "/" + o.code + ".tsv";
    std::map<std::string, Made> cache = readCache(cachePath);
    Speaker speaker(o, tables.voice, tables.chorus, thisProgramHash());
    const Tally tally = speakAll(o, tables, speaker, jobs, cache);
    writeCache(cachePath, cache);
    if (!o.table.empty() && !writeLineTable(o, tables, jobs)) {
        std::fprintf(stderr, "error: cannot write %s\n", o.table.c_str());
        return 1;
    }
    if (!o.review.empty()) writeSheets(o, tables, cache);
    const int violations = checkClips(o, tables, cache);

    double shortest = 1e9, longest = 0;
    for (const auto& [name, m] : cache) {
        shortest = std::min(shortest, m.end);
        longest = std::max(longest, m.end);
    }
    std::printf(
        "voices %s: %d recorded, %d synthesised; %d made, %d unchanged, %d failed, %d missing lines; "
        "lengths %.2f-%.2f s\n",
        o.code.c_str(), jobs.recorded, int(jobs.first.size() + jobs.second.size()) - jobs.recorded,
        tally.made, tally.reused, tally.failed, tables.missing, cache.empty() ? 0.0 : shortest, longest);
    if (tally.failed > 0) return 1;
    if (tables.complete() && violations > 0) return 1;
    return 0;
}
