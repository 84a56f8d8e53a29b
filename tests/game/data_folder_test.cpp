// Where the desktop keeps the settings and the progress record: the data folder under
// $XDG_DATA_HOME or the home folder (from HOME, else the password database), never a home folder
// made up, and settings in memory, said in a line, where there is no folder to keep them in.
#include "host/desktop/data_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/platform/log.h"
#include "headless_run.h"

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one test.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = headlesstest::makeTempDir("kolirama-data-folder");
        engine::setLogSinks({[this](const std::string& l) { lines_.push_back(l); },
                             [this](const std::string& l) { lines_.push_back(l); }});
    }
    void TearDown() override { engine::setLogSinks({}); }
    std::string dir_;
    std::vector<std::string> lines_;
};

}  // namespace

TEST_F(DataFolder, ComesFromXdgDataHomeElseTheHomeFolder) {
    {
        EnvVar xdg("XDG_DATA_HOME", "/srv/data");
        EnvVar home("HOME", dir_.c_str());
        EXPECT_EQ(desktop::userDataFolder(), "/srv/data/kolirama");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", "relative/data");  // not a place the game may pick
        EnvVar home("HOME", dir_.c_str());
        EXPECT_EQ(desktop::userDataFolder(), dir_ + "/.local/share/kolirama");
    }
    {
        // Neither set (a service manager, a cleaned environment): the home in the password
        // database, never a folder relative to wherever the game was started.
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EnvVar home("HOME", nullptr);
        const passwd* entry = getpwuid(getuid());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(desktop::userDataFolder(), std::string(entry->pw_dir) + "/.local/share/kolirama");
    }
}

TEST_F(DataFolder, AHomeThatDoesNotExistIsNeverMadeAndTheSettingsStayInMemory) {
    const std::string missing = dir_ + "/nobody";
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", missing.c_str());
    std::unique_ptr<engine::Store> settings = desktop::openSettings(desktop::userDataFolder());
    EXPECT_TRUE(settings->path().empty());
    EXPECT_FALSE(fs::exists(missing));
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[0].find("home folder " + missing + " does not exist"), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[1].find("saves neither its settings nor its progress"), std::string::npos) << lines_[1];

    // A data folder below a home that exists is made.
    EnvVar real("HOME", dir_.c_str());
    settings = desktop::openSettings(desktop::userDataFolder());
    EXPECT_EQ(settings->path(), dir_ + "/.local/share/kolirama/settings.json");
    EXPECT_TRUE(fs::is_directory(dir_ + "/.local/share/kolirama"));
    EXPECT_FALSE(settings->isShared());
}
