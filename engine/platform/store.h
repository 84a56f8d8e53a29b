// The persistent key-value store of the stored settings: booleans, integers and texts. A key never
// written reads false / 0 / "". Writes stay in memory until flush(), which writes a temporary file,
// syncs it and renames it over the old one, so a crash leaves the old file or the new one.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Store {
public:
    using Value = std::variant<bool, int, std::string>;

    // Loads `path` if it exists. An unreadable or corrupt file is set aside (renamed with a
    // ".broken" suffix) with a log line, and the store starts empty.
    explicit Store(std::string path);
    // A store that never touches the disk (tests).
    static Store inMemory();

    bool getBool(const std::string& key) const;
    int getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;
    bool has(const std::string& key) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    // Writes to disk (no-op for an in-memory store); false and a log line on failure.
    bool flush();

    // Told about every write and flush (the headless trace records them).
    void setObserver(std::function<void(const std::string& key, const Value& value)> onWrite,
                     std::function<void()> onFlush);
    const std::string& path() const { return path_; }
    const std::map<std::string, Value>& values() const { return values_; }

private:
    Store() = default;
    void write(const std::string& key, Value value);
    std::string path_;
    std::map<std::string, Value> values_;
    std::function<void(const std::string&, const Value&)> onWrite_;
    std::function<void()> onFlush_;
};

}  // namespace engine
