// Recordings: a WAV file per line, 44.1 kHz mono, as the recorder makes them; a file is accepted
// only when it is one, of a length its line can have.
#include "game/recordings/recordings.h"

#include <filesystem>
#include <memory>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"
#include "voice_rules/take_rules.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// No take is longer than its line's longest voice and its pause; a file far beyond is not ours.
constexpr double kSlack = 1.0;
constexpr std::uintmax_t kLargestFile =
    static_cast<std::uintmax_t>((voice_rules::kLongestLine + 2 * kSlack) * voice_rules::kRate * 2 + 44);

// The recordings of this game, found on first use.
struct OpenedRecordings {
    std::unique_ptr<Recordings> recordings;
};

std::unique_ptr<Recordings>& opened() { return director().kept<OpenedRecordings>().recordings; }

bool isLeftTemporary(const std::string& name) { return name.find(".wav.tmp.") != std::string::npos; }

}  // namespace

Recordings& Recordings::get() {
    std::unique_ptr<Recordings>& recordings = opened();
    if (!recordings) {
        const std::string settings = director().store().path();
        recordings = std::make_unique<Recordings>(
            settings.empty() ? "" : (fs::path(settings).parent_path() / "voices").string());
    }
    return *recordings;
}

void Recordings::close() { opened().reset(); }

void Recordings::useInSoundLookup() {
    director().audio().setReplacements([](const std::string& sound) { return get().replacement(sound); });
}

bool Recordings::ownVoice() {
    const Store& store = director().store();
    return !store.has(keys::ownVoice) || store.getBool(keys::ownVoice);
}

void Recordings::setOwnVoice(bool on) {
    director().store().setBool(keys::ownVoice, on);
    director().store().flush();
}

Replacement Recordings::replacement(const std::string& sound) {
    if (folder_.empty() || !ownVoice()) return {};
    index();
    const auto at = bySound_.find(sound);
    if (at == bySound_.end()) return {};
    const VoiceLine& line = lines_[static_cast<std::size_t>(at->second)];
    if (!recorded_[line.sound]) return {};
    return {pathOf(line), "voices/" + code_ + "/" + line.fileName()};
}

const std::vector<VoiceLine>& Recordings::lines() {
    index();
    return lines_;
}

bool Recordings::isRecorded(const VoiceLine& line) {
    index();
    return recorded_[line.sound];
}

int Recordings::recordedCount() {
    index();
    int count = 0;
    for (const auto& [sound, recorded] : recorded_) count += recorded ? 1 : 0;
    return count;
}

bool Recordings::canKeep() const { return !folder_.empty() && !director().store().isShared(); }

std::string Recordings::pathOf(const VoiceLine& line) const {
    return (fs::path(folder_) / code_ / line.fileName()).string();
}

void Recordings::index() {
    const std::string& code = Utilities::languageString();
    if (code == code_) return;
    code_ = code;
    lines_ = readVoiceLines(code);
    bySound_.clear();
    recorded_.clear();
    std::map<std::string, int> byFile;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        bySound_[lines_[i].sound] = static_cast<int>(i);
        for (const std::string& copy : lines_[i].copies) bySound_[copy] = static_cast<int>(i);
        byFile[lines_[i].fileName()] = static_cast<int>(i);
    }
    if (folder_.empty()) return;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(folder_) / code_, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string label = "voices/" + code_ + "/" + name;
        if (isLeftTemporary(name) && canKeep()) {
            // A take being kept when the game stopped: the recording before it is still in place.
            if (fs::remove(entry.path(), ec))
                log("recordings: removed %s, left by a game stopped while saving", label.c_str());
            continue;
        }
        const auto line = byFile.find(name);
        if (line == byFile.end()) {
            warn("recordings: %s is not a line of the game; ignored", label.c_str());
            continue;
        }
        const VoiceLine& of = lines_[static_cast<std::size_t>(line->second)];
        if (!acceptable(entry.path().string(), of)) {
            warn("recordings: %s is not a recording the game can play; the game's own voice says \"%s\"",
                 label.c_str(), of.words.c_str());
            continue;
        }
        recorded_[of.sound] = true;
    }
}

bool Recordings::acceptable(const std::string& path, const VoiceLine& line) const {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kLargestFile || ec) return false;
    const auto bytes = readFile(path);
    voice_rules::Clip clip;
    std::string error;
    if (!bytes || !voice_rules::parseWave(*bytes, clip, error)) return false;
    return clip.rate == voice_rules::kRate && !clip.samples.empty() &&
           clip.seconds() <= line.longestVoice() + line.lead + kSlack;
}

bool Recordings::keep(const VoiceLine& line, const voice_rules::Clip& take) {
    index();
    if (!canKeep()) {
        warn("recordings: this game cannot save in its data folder; the take of %s is not kept",
             line.sound.c_str());
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(folder_) / code_, ec);
    std::string error;
    if (!writeFileAtomically(pathOf(line), voice_rules::waveBytes(take), error)) {
        warn("recordings: %s; the take is not kept", error.c_str());
        return false;
    }
    recorded_[line.sound] = true;
    changed();
    return true;
}

void Recordings::remove(const VoiceLine& line) {
    index();
    if (!canKeep()) return;
    std::error_code ec;
    fs::remove(pathOf(line), ec);
    recorded_[line.sound] = false;
    changed();
}

void Recordings::removeAll() {
    if (!canKeep()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
    if (ec) warn("recordings: cannot remove %s (%s)", folder_.c_str(), ec.message().c_str());
    for (auto& [sound, recorded] : recorded_) recorded = false;
    changed();
}

void Recordings::changed() { director().audio().replacementsChanged(); }
