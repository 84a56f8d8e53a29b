// The persistent key-value store of the stored settings: booleans, integers and texts. A key never
// written reads false / 0 / "". Writes stay in memory until flush(), which writes a temporary file,
// syncs it and renames it over the old one, so a crash leaves the old file or the new one. One game
// at a time owns the user's data folder: the settings' store takes its lock at the start and holds
// it while the game runs, and the other files in the folder (the progress record) are saved only
// by the game that holds it. A second game on the same folder reads but never writes, moves or
// cleans anything there.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace engine {

class Store {
  public:
    using Value = std::variant<bool, int, std::string>;
    // A file larger than this was not written by the game: it is read as damaged.
    static constexpr long kMostBytes = 1 << 20;

    // How a store knows it may save: it takes the lock of its file's folder (the settings, at the
    // top of the data folder), or its file lies inside a data folder this game holds, or inside
    // one another game holds (it only reads).
    enum class Lock { Take, Held, Elsewhere };

    // Loads `path` if it exists. An unreadable, corrupt or oversized file is set aside (renamed
    // with a ".broken" suffix) with a log line, and the store starts empty; a key or text holding
    // a NUL character is left out with a line. Temporary files an earlier run left behind (killed
    // while it saved) are removed.
    explicit Store(std::string path, Lock lock = Lock::Take);
    // A store that never touches the disk (tests).
    static Store inMemory();
    ~Store();
    Store(Store&& other) noexcept;
    Store& operator=(Store&& other) = delete;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool getBool(const std::string& key) const;
    int getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;
    bool has(const std::string& key) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    // Any of the three, as the value holds it. A key or text holding a NUL character is refused
    // with a line: in the file it would end there and could pass for a shorter key.
    void set(const std::string& key, const Value& value);
    // Forgets a key: it reads as never written again (the observer is not told).
    void erase(const std::string& key);
    // Writes to disk (no-op for an in-memory store); false and a log line on failure. False and
    // nothing written while another game owns the folder.
    bool flush();
    // Another game owns the folder: this one's changes last only while it runs.
    bool isShared() const { return shared_; }

    // Told about every write and flush (the headless trace records them).
    void setObserver(std::function<void(const std::string& key, const Value& value)> onWrite,
                     std::function<void()> onFlush);
    const std::string& path() const { return path_; }
    const std::map<std::string, Value>& values() const { return values_; }

  private:
    Store() = default;
    void write(const std::string& key, Value value);
    // Takes the folder for this game if no other game holds it; false if one does.
    bool lock();
    void becomeShared();
    void removeLeftTemporaries() const;
    // One line per key read as the wrong type.
    void wrongType(const std::string& key, const char* wanted, const char* reads) const;
    std::string path_;
    Lock lockKind_ = Lock::Take;
    int lockFd_ = -1;  // the folder, held with flock() while this store lives
    bool shared_ = false;
    mutable std::set<std::string> wrongTypes_;
    std::map<std::string, Value> values_;
    std::function<void(const std::string&, const Value&)> onWrite_;
    std::function<void()> onFlush_;
};

}  // namespace engine
