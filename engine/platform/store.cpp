// The stored settings as one small JSON object ({"key": true | 12 | "text"}). Loading never loses
// a file: one we cannot read is renamed aside and the game starts from the defaults. Flushing
// writes a temporary file of its own beside the real one, syncs it, renames it over the old file
// and syncs the folder, so after a crash there is the old file or the new one, never half of one.
// The folder is held with flock() while the store lives, so two games started on one folder
// cannot rename each other's half-written files into place: the second one only reads.
#include "engine/platform/store.h"

#include <cjson/cJSON.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// cJSON ends a text at a NUL, so a key "options_1\u0000x" would read as "options_1". The escape
// is read as the noncharacter U+FFFF instead, which no setting holds either, and the entries
// holding it are left out.
constexpr const char* kNulMark = "\xEF\xBF\xBF";

std::string markNuls(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        if (text.compare(i + 1, 5, "u0000") == 0) {
            out += "\\uFFFF";
            i += 5;
        } else {
            out += text.substr(i, 2);
            ++i;
        }
    }
    return out;
}

bool holdsNul(const char* text) { return std::strstr(text, kNulMark) != nullptr; }

// Parses the whole text; false if it is not an object of booleans, integers and strings.
bool parse(const std::string& path, const std::string& text, std::map<std::string, Store::Value>& out) {
    const std::string marked = markNuls(text);
    JsonPtr root(cJSON_ParseWithLength(marked.data(), marked.size()), cJSON_Delete);
    if (!root || !cJSON_IsObject(root.get())) return false;
    for (const cJSON* item = root->child; item; item = item->next) {
        if (!item->string) return false;
        if (holdsNul(item->string) || (cJSON_IsString(item) && holdsNul(item->valuestring))) {
            warn("store: %s holds a setting with a NUL character in its name or text; it is left out",
                 path.c_str());
            continue;
        }
        if (cJSON_IsBool(item)) {
            out[item->string] = cJSON_IsTrue(item) != 0;
        } else if (cJSON_IsNumber(item)) {
            double v = item->valuedouble;
            if (std::floor(v) != v || v < INT_MIN || v > INT_MAX) return false;
            out[item->string] = static_cast<int>(v);
        } else if (cJSON_IsString(item)) {
            out[item->string] = std::string(item->valuestring);
        } else {
            return false;
        }
    }
    return true;
}

std::string serialize(const std::map<std::string, Store::Value>& values) {
    JsonPtr root(cJSON_CreateObject(), cJSON_Delete);
    for (const auto& [key, value] : values) {
        cJSON* item = nullptr;
        if (auto* b = std::get_if<bool>(&value))
            item = cJSON_CreateBool(*b);
        else if (auto* i = std::get_if<int>(&value))
            item = cJSON_CreateNumber(*i);
        else
            item = cJSON_CreateString(std::get<std::string>(value).c_str());
        cJSON_AddItemToObject(root.get(), key.c_str(), item);
    }
    char* printed = cJSON_Print(root.get());
    std::string text = printed ? printed : "{}";
    cJSON_free(printed);
    return text + "\n";
}

// Keeps every earlier broken file too: the first free name of path.broken, path.broken.1, ...
std::string asideName(const std::string& path) {
    std::string name = path + ".broken";
    std::error_code ec;
    for (long n = 1; fs::exists(fs::symlink_status(name, ec)); ++n)
        name = path + ".broken." + std::to_string(n);
    return name;
}

std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

const char* kindOf(const Store::Value& value) {
    if (std::holds_alternative<bool>(value)) return "a boolean";
    if (std::holds_alternative<int>(value)) return "an integer";
    return "a text";
}

}  // namespace

Store::Store(std::string path, Lock lock) : path_(std::move(path)), lockKind_(lock) {
    std::error_code ec;
    if (lock == Lock::Elsewhere) {
        shared_ = true;  // the settings' store has said so
    } else if (fs::is_directory(folderOf(path_), ec)) {
        // A folder that does not exist yet is taken at the first flush, which makes it.
        if (this->lock()) {
            removeLeftTemporaries();
        } else {
            becomeShared();
        }
    }
    if (!fs::exists(path_, ec)) return;  // a first start
    if (!fs::is_regular_file(path_, ec)) {
        // Not ours to move (a folder in the way): say so and play with the defaults.
        warn("store: %s is not a file; starting from the defaults", path_.c_str());
        return;
    }
    std::map<std::string, Value> loaded;
    const auto size = fs::file_size(path_, ec);
    if (!ec && size <= static_cast<std::uintmax_t>(kMostBytes)) {
        std::optional<std::string> text = readFile(path_);
        if (text && parse(path_, *text, loaded)) {
            values_ = std::move(loaded);
            return;
        }
    }
    const std::string why = !ec && size > static_cast<std::uintmax_t>(kMostBytes)
                                ? "is larger than a settings file can be"
                                : "could not be read";
    if (shared_) {
        warn("store: %s %s; starting from the defaults", path_.c_str(), why.c_str());
        return;
    }
    std::string aside = asideName(path_);
    if (std::rename(path_.c_str(), aside.c_str()) == 0)
        warn("store: %s %s; kept as %s, starting from the defaults", path_.c_str(), why.c_str(),
             aside.c_str());
    else
        warn("store: %s %s and could not be set aside (%s); starting from the defaults", path_.c_str(),
             why.c_str(), std::strerror(errno));
}

Store Store::inMemory() { return Store(); }

Store::~Store() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

Store::Store(Store&& other) noexcept
    : path_(std::move(other.path_)),
      lockKind_(other.lockKind_),
      lockFd_(std::exchange(other.lockFd_, -1)),
      shared_(other.shared_),
      wrongTypes_(std::move(other.wrongTypes_)),
      values_(std::move(other.values_)),
      onWrite_(std::move(other.onWrite_)),
      onFlush_(std::move(other.onFlush_)) {}

bool Store::lock() {
    if (lockKind_ == Lock::Held || lockFd_ >= 0) return true;
    const int fd = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;  // nothing to hold: the flush says what goes wrong
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = fd;
        return true;
    }
    const int error = errno;
    ::close(fd);
    return error != EWOULDBLOCK;
}

void Store::becomeShared() {
    shared_ = true;
    warn(
        "store: another game is using %s; this one plays on but saves neither its settings nor its "
        "progress",
        folderOf(path_).c_str());
}

// Only the game holding the folder may do this: another one's file may be half written.
void Store::removeLeftTemporaries() const {
    const std::string prefix = fs::path(path_).filename().string() + ".tmp";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folderOf(path_), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != prefix && name.rfind(prefix + ".", 0) != 0) continue;
        if (fs::is_directory(entry.symlink_status(ec))) continue;
        if (fs::remove(entry.path(), ec))
            log("store: removed %s, left by a game stopped while saving", name.c_str());
    }
}

void Store::wrongType(const std::string& key, const char* wanted, const char* reads) const {
    if (!wrongTypes_.insert(key).second) return;
    warn("store: the setting %s holds %s where %s is expected; it reads as %s", key.c_str(),
         kindOf(values_.at(key)), wanted, reads);
}

bool Store::getBool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    wrongType(key, "a boolean", "false");
    return false;
}

int Store::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    wrongType(key, "an integer", "0");
    return 0;
}

std::string Store::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return "";
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    wrongType(key, "a text", "empty");
    return "";
}

bool Store::has(const std::string& key) const { return values_.count(key) > 0; }

void Store::setBool(const std::string& key, bool value) { write(key, value); }
void Store::setInt(const std::string& key, int value) { write(key, value); }
void Store::setString(const std::string& key, const std::string& value) { write(key, value); }
void Store::set(const std::string& key, const Value& value) { write(key, value); }

void Store::erase(const std::string& key) { values_.erase(key); }

void Store::write(const std::string& key, Value value) {
    const auto* text = std::get_if<std::string>(&value);
    if (key.find('\0') != std::string::npos || (text && text->find('\0') != std::string::npos)) {
        warn("store: a setting with a NUL character in its name or text is not kept");
        return;
    }
    values_[key] = value;
    if (onWrite_) onWrite_(key, value);
}

void Store::setObserver(std::function<void(const std::string&, const Value&)> onWrite,
                        std::function<void()> onFlush) {
    onWrite_ = std::move(onWrite);
    onFlush_ = std::move(onFlush);
}

bool Store::flush() {
    if (onFlush_) onFlush_();
    if (path_.empty()) return true;
    if (shared_) return false;  // said once, at the start
    fs::path target(path_);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (!lock()) {
        becomeShared();
        return false;
    }
    std::string error;
    if (writeFileAtomically(path_, serialize(values_), error)) return true;
    warn("store: %s; the settings stay as they were", error.c_str());
    return false;
}

}  // namespace engine
