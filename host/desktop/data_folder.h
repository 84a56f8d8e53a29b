// The user's data folder on the desktop, which holds the settings and the progress record: where
// it is, making it without ever making a home folder, and the settings kept in it.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/store.h"

namespace desktop {

// $XDG_DATA_HOME/kolirama, else HOME/.local/share/kolirama with HOME from the environment or,
// where it is not set, from the password database; empty when there is no home at all.
std::string userDataFolder();
// The settings file inside a data folder.
std::string storeFile(const std::string& dir);
// Creates the folder and its parents, but never a home folder (a HOME naming a folder that does
// not exist); false and a log line on failure.
bool makeDirectories(const std::string& dir);
// The settings kept in `dir` (made if need be), the store taking the lock of the whole folder.
// Without a folder that can be made, the settings are kept in memory for this run, and a line
// says so.
std::unique_ptr<engine::Store> openSettings(const std::string& dir);

}  // namespace desktop
