// Recipe parsing.
#include "tools/assetc/sounds/recipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/assetc/common/content_hash.h"

namespace assetc {
namespace {

using Words = std::vector<std::string>;

// Tokens stay as raw text until play reads them, so one pattern can serve several instruments,
// transpositions and start times. The step is in beats and turns into seconds only with the
// sound's tempo.
struct Pattern {
    double step = 1;
    Words tokens;
};

struct Instrument {
    SoundEvent event;
    // Set when the template line gave dur=. play then keeps that length for each hit instead of
    // deriving it from the token, which suits drum-like sounds.
    bool fixedLength = false;
};

// Reads the file line by line as a small state machine. current_ is the sound being filled, and
// null outside sound ... end. A mistake only clears ok_ and parsing goes on, so one run reports
// many mistakes and the recipes read so far stay in out_.
class Parser {
  public:
    Parser(std::string path, std::vector<Recipe>& out) : path_(std::move(path)), out_(out) {}

    bool run() {
        std::ifstream in(path_);
        if (!in) {
            std::fprintf(stderr, "error: cannot read %s\n", path_.c_str());
            return false;
        }
        std::string text;
        while (std::getline(in, text)) {
            ++line_;
            if (size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
            std::istringstream split(text);
            Words words;
            for (std::string w; split >> w;) words.push_back(w);
            if (!words.empty()) command(words);
        }
        // A sound still open at the end of the file keeps its events, but the result becomes
        // false.
        if (current_) complain("sound " + current_->name + " has no end");
        return ok_;
    }

  private:
    void complain(const std::string& what) {
        std::fprintf(stderr, "error: %s:%d: %s\n", path_.c_str(), line_, what.c_str());
        ok_ = false;
    }

    static bool keyValue(const std::string& word, std::string& key, double& value, std::string& text) {
        size_t eq = word.find('=');
        if (eq == std::string::npos) return false;
        key = word.substr(0, eq);
        text = word.substr(eq + 1);
        // Word values such as wave=saw give 0 here, so the text is handed back as well and options
        // decides which of the two is valid.
        value = std::strtod(text.c_str(), nullptr);
        return true;
    }

    // Options of a command as key -> number, keeping the text for the word-valued ones; any other
    // value that is not a number is a mistake (it would silently count as 0).
    std::map<std::string, std::pair<double, std::string>> options(const Words& w, size_t from, size_t to) {
        std::map<std::string, std::pair<double, std::string>> o;
        for (size_t i = from; i < to; ++i) {
            std::string key, text;
            double value = 0;
            if (!keyValue(w[i], key, value, text))
                complain("expected key=value, found \"" + w[i] + "\"");
            else if (key != "wave" && key != "filter" && !isNumber(text))
                complain(key + " needs a number, found \"" + text + "\"");
            else
                o[key] = {value, text};
        }
        return o;
    }

    // The whole text must be consumed: "1.5" passes, while "1.5s" fails because strtod stops at
    // the "s". Empty text needs its own test, since there strtod stops at the very end and would
    // look like a full match.
    static bool isNumber(const std::string& text) {
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        return !text.empty() && end == text.c_str() + text.size();
    }

    // Fills e from the words at `from` on: the kind first, then its settings. False means that no
    // kind was found and e must not be used. A bad setting is only logged, so the event is still
    // made with the default for that value. lengthGiven is set to true by dur= and otherwise left
    // alone.
    bool event(const Words& w, size_t from, SoundEvent& e, bool* lengthGiven = nullptr) {
        if (from >= w.size() || (w[from] != "tone" && w[from] != "noise")) {
            complain("expected tone or noise");
            return false;
        }
        e.kind = w[from] == "tone" ? SoundEvent::Kind::Tone : SoundEvent::Kind::Noise;
        // Each event gets its own noise, yet the same one in every build. The count also covers
        // templates and the bases of copies, so inserting a line shifts the seeds of later events
        // in the same sound. An explicit seed= below replaces this value.
        e.seed = seedBase_ + uint32_t(7919 * ++eventCount_);
        for (const auto& [key, v] : options(w, from + 1, w.size())) {
            double x = v.first;
            if (key == "at")
                e.at = x;
            else if (key == "dur") {
                e.dur = x;
                if (lengthGiven) *lengthGiven = true;
            } else if (key == "gain")
                e.gain = x;
            else if (key == "attack")
                e.attack = x;
            else if (key == "decay")
                e.decay = x;
            else if (key == "release")
                e.release = x;
            else if (key == "freq")
                e.freq = x;
            else if (key == "to")
                e.to = x;
            else if (key == "wave")
                e.wave = v.second;
            else if (key == "duty")
                e.duty = x;
            else if (key == "vib")
                e.vibrato = x;
            else if (key == "vibdepth")
                e.vibratoDepth = x;
            else if (key == "fm")
                e.fmRatio = x;
            else if (key == "index")
                e.fmIndex = x;
            else if (key == "filter")
                e.filter = v.second;
            else if (key == "q")
                e.q = x;
            else if (key == "grain")
                e.grain = x;
            else if (key == "graindepth")
                e.grainDepth = x;
            else if (key == "seed")
                e.seed = uint32_t(x);
            else
                complain("unknown setting " + key);
        }
        return true;
    }

    // Without a colon this returns w.size(), so callers must check the index or pass it to event,
    // which rejects a start beyond the end.
    size_t colon(const Words& w) {
        auto c = std::find(w.begin(), w.end(), ":");
        if (c == w.end()) complain("expected \" : \" before the event");
        return size_t(c - w.begin());
    }

    // "sound" and "|" are tested before the check for an open sound because they do their own
    // checks. Everything below that check may use current_ freely.
    void command(const Words& w) {
        const std::string& c = w[0];
        if (c == "sound") return startSound(w);
        if (c == "|") return continuePattern(w);
        if (!current_) return complain("\"" + c + "\" outside a sound");
        Recipe& r = *current_;
        if (c == "end") {
            current_ = nullptr;
            return;
        }
        if (c == "tone" || c == "noise") {
            SoundEvent e;
            if (event(w, 0, e)) r.events.push_back(e);
            return;
        }
        if (c == "repeat" || c == "scatter") return copies(w);
        if (c == "instrument" && w.size() > 3) {
            Instrument in;
            if (event(w, colon(w) + 1, in.event, &in.fixedLength)) instruments_[w[1]] = in;
            return;
        }
        if (c == "pattern" && w.size() >= 2) {
            Pattern p;
            auto o = options(w, 2, w.size());
            if (o.count("step")) p.step = o["step"].first;
            patterns_[w[1]] = p;
            // A std::map keeps its elements in place when others are added, so this pointer stays
            // good until startSound clears the map. Defining a name again starts it with no
            // tokens.
            lastPattern_ = &patterns_[w[1]];
            return;
        }
        if (c == "play" && w.size() >= 3) return play(w);
        complain("unknown command \"" + c + "\"");
    }

    // Opens a new recipe and resets everything that belongs to one sound, so instruments and
    // patterns can't be used across sounds. An unclosed sound is reported first, while current_
    // still points at it.
    void startSound(const Words& w) {
        if (current_) complain("sound " + current_->name + " has no end");
        if (w.size() < 2) return complain("sound needs a file name");
        out_.emplace_back();
        // Growing the vector may move the recipes, so the pointer is taken again after each
        // addition and nothing else may add to out_ while a sound is open.
        current_ = &out_.back();
        current_->name = w[1];
        current_->line = line_;
        // The first eight hex digits of the name's hash give 32 bits. Seeds therefore depend on
        // the sound's own name and events, not on its neighbours in the file, but renaming a sound
        // changes its noise.
        seedBase_ = uint32_t(std::strtoul(ContentHash().add(w[1]).hex().substr(0, 8).c_str(), nullptr, 16));
        eventCount_ = 0;
        instruments_.clear();
        patterns_.clear();
        lastPattern_ = nullptr;
        for (const auto& [key, v] : options(w, 2, w.size())) {
            double x = v.first;
            if (key == "length")
                current_->length = x;
            else if (key == "rate")
                current_->rate = int(x);
            else if (key == "tempo")
                current_->tempo = x;
            else if (key == "beats")
                current_->beats = x;
            else if (key == "loop")
                current_->loop = x != 0;
            else if (key == "loudness")
                current_->loudness = x;
            else if (key == "peak")
                current_->peak = x;
            else if (key == "kbps")
                current_->kbps = int(x);
            else if (key == "fadein")
                current_->fadeIn = x;
            else if (key == "fadeout")
                current_->fadeOut = x;
            else if (key == "echo")
                current_->echo = x;
            else if (key == "feedback")
                current_->feedback = x;
            else
                complain("unknown sound setting " + key);
        }
    }

    void continuePattern(const Words& w) {
        if (!lastPattern_) return complain("pattern line without a pattern");
        for (const std::string& t : w)
            if (t != "|") lastPattern_->tokens.push_back(t);
    }

    // Words before the colon say how to copy, words after it describe the base event. With "repeat
    // n=3 every=0.5 step=12 fade=2" and a base at 1 s, 440 Hz and 0 dB, the copies start at 1, 1.5
    // and 2 s, with 440, 880 and 1760 Hz and 0, -2 and -4 dB.
    void copies(const Words& w) {
        size_t c = colon(w);
        SoundEvent base;
        if (c >= w.size() || !event(w, c + 1, base)) return;
        auto o = options(w, 1, c);
        auto get = [&](const char* k, double d) { return o.count(k) ? o[k].first : d; };
        int n = int(get("n", 1));
        Random random(uint32_t(get("seed", base.seed)));
        for (int i = 0; i < n; ++i) {
            SoundEvent e = base;
            // Each copy draws three numbers in a fixed order: pitch, gain, place. They are drawn
            // even when the option is 0, so adding vary= leaves the pitches and places as they
            // were.
            double semitones = get("step", 0) * i + random.between(-1, 1) * get("pitch", 0);
            double ratio = std::pow(2.0, semitones / 12.0);
            e.freq *= ratio;
            // A glide's end moves by the same ratio as its start, which keeps the interval. 0
            // means no glide and must stay 0.
            if (e.to > 0) e.to *= ratio;
            e.gain += -get("fade", 0) * i + random.between(-1, 1) * get("vary", 0);
            if (w[0] == "repeat")
                e.at += get("every", 0.1) * i + random.between(-1, 1) * get("jitter", 0);
            else
                e.at = random.between(get("from", 0), get("to", 1));
            e.seed = base.seed + uint32_t(104729 * (i + 1));
            current_->events.push_back(e);
        }
    }

    // Counts semitones as MIDI does, where A4 is 69 and 440 Hz. C5 gives 12 * (5 + 1) + 0 = 72,
    // three semitones above A4, so about 523.25 Hz. Bb3 gives 12 * 4 + 11 - 1 = 58, about 233.08
    // Hz.
    static bool noteFrequency(const std::string& name, double& freq) {
        static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
        int semi = semis[name[0] - 'A'];
        size_t i = 1;
        if (name[i] == '#')
            semi += 1, ++i;
        else if (name[i] == 'b')
            semi -= 1, ++i;
        if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return false;
        int midi = 12 * (std::atoi(name.c_str() + i) + 1) + semi;
        freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        return true;
    }

    // Walks the pattern with `at` counted in beats and adds one event per note. At tempo 120 a
    // beat is 0.5 s, so "E5*2" in a pattern with step 0.5 takes one beat and, at legato 0.9,
    // sounds for 0.45 s.
    void play(const Words& w) {
        auto in = instruments_.find(w[1]);
        auto pat = patterns_.find(w[2]);
        if (in == instruments_.end()) return complain("no instrument " + w[1]);
        if (pat == patterns_.end()) return complain("no pattern " + w[2]);
        auto o = options(w, 3, w.size());
        auto get = [&](const char* k, double d) { return o.count(k) ? o[k].first : d; };
        const double beat = 60.0 / current_->tempo;
        const double transpose = std::pow(2.0, get("transpose", 0) / 12.0);
        const double legato = get("legato", 0.9);
        double at = get("at", 0);
        for (int rep = 0; rep < int(get("repeat", 1)); ++rep) {
            for (const std::string& token : pat->second.tokens) {
                std::string body = token;
                double steps = 1;
                if (size_t star = token.find('*'); star != std::string::npos) {
                    body = token.substr(0, star);
                    steps = std::atof(token.c_str() + star + 1);
                }
                double length = steps * pat->second.step;
                if (body != ".") {
                    std::stringstream chord(body);
                    for (std::string note; std::getline(chord, note, '+');) {
                        SoundEvent e = in->second.event;
                        e.at = at * beat;
                        e.gain += get("gain", 0);
                        if (!in->second.fixedLength) e.dur = length * beat * legato;
                        // "x" keeps the template's own pitch, though transpose still applies to it
                        // below.
                        double f = e.freq;
                        if (note != "x" && !noteFrequency(note, f)) {
                            complain("not a note: " + note);
                            continue;
                        }
                        f *= transpose;
                        // This must come before e.freq is overwritten, because the glide is scaled
                        // by new pitch over old. A template from 440 to 880 Hz played at 660 Hz
                        // then glides to 1320 Hz.
                        if (e.to > 0) e.to *= f / e.freq;
                        e.freq = f;
                        // Time and pitch both enter the seed, so repeated hits of a noise
                        // instrument don't sound identical.
                        e.seed += uint32_t(at * 1000) + uint32_t(f);
                        current_->events.push_back(e);
                    }
                }
                // Advances once per token, after all notes of a chord have shared the same start.
                // Rests and unreadable notes take their time too, and each repeat carries on from
                // here.
                at += length;
            }
        }
    }

    std::string path_;
    std::vector<Recipe>& out_;
    Recipe* current_ = nullptr;
    int line_ = 0;
    bool ok_ = true;
    uint32_t seedBase_ = 1;
    int eventCount_ = 0;
    std::map<std::string, Instrument> instruments_;
    std::map<std::string, Pattern> patterns_;
    Pattern* lastPattern_ = nullptr;
};

}  // namespace

// Beats win over length, and length over the events: 16 beats at tempo 120 give 8 s even if
// length= is set. Otherwise the last event's end counts, plus six echo delays for the tail, so
// echo=0.25 adds 1.5 s.
double Recipe::seconds() const {
    if (beats > 0) return beats * 60.0 / tempo;
    if (length > 0) return length;
    double end = 0;
    for (const SoundEvent& e : events) end = std::max(end, e.at + e.dur);
    return end + (echo > 0 ? echo * 6 : 0);
}

// Adds to the recipes already in the list rather than replacing them.
bool readRecipes(const std::string& path, std::vector<Recipe>& recipes) {
    return Parser(path, recipes).run();
}

}  // namespace assetc
