// The settings survive a kill at any moment of a save: a child process saves generation after
// generation of settings and is killed at a random moment, a few hundred times on one folder. After
// every kill the file parses and holds, whole, either the generation being saved or the one before
// it; the next start cleans up what the kill left. KOLIRAMA_KILLS sets how many kills (300).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/platform/log.h"
#include "engine/platform/store.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 40;

// One generation: every key holds its number, and a text long enough that writing takes a while.
void fill(engine::Store& store, int generation) {
    store.setInt("generation", generation);
    for (int k = 0; k < kKeys; ++k) {
        store.setInt("n" + std::to_string(k), generation);
        store.setString("t" + std::to_string(k), std::string(200, char('a' + generation % 26)));
    }
    store.setBool("odd", generation % 2 == 1);
}

// The generation the file holds whole, or -1 if it is mixed or missing anything.
int wholeGeneration(const engine::Store& store) {
    if (!store.has("generation")) return -1;
    const int g = store.getInt("generation");
    for (int k = 0; k < kKeys; ++k) {
        if (store.getInt("n" + std::to_string(k)) != g) return -1;
        if (store.getString("t" + std::to_string(k)) != std::string(200, char('a' + g % 26))) return -1;
    }
    return store.getBool("odd") == (g % 2 == 1) ? g : -1;
}

int kills() {
    const char* text = std::getenv("KOLIRAMA_KILLS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 300;
}

TEST(StoreKill, AKillWhileSavingLeavesTheOldSettingsOrTheNew) {
    char pattern[] = "/tmp/kolirama-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "settings.json").string();
    std::vector<std::string> warnings;
    engine::setLogSinks({[](const std::string&) {}, [&](const std::string& l) { warnings.push_back(l); }});
    {
        engine::Store first(path);
        fill(first, 0);
        ASSERT_TRUE(first.flush());
    }
    std::mt19937 dice(20261224);
    int saved = 0;  // the newest generation known to be on disk
    int midSave = 0;
    for (int round = 0; round < kills(); ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The game: loads, then saves one generation after the other until it is killed.
            engine::Store store(path);
            const int from = wholeGeneration(store);
            const char byte = from >= 0 ? 1 : 0;
            if (write(ready[1], &byte, 1) != 1) _exit(2);
            for (int g = from + 1;; ++g) {
                fill(store, g);
                if (!store.flush()) _exit(3);
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        ASSERT_EQ(byte, 1) << "after kill " << round << " the game found no whole settings";
        std::this_thread::sleep_for(std::chrono::microseconds(dice() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving game stopped by itself: " << status;

        // What a parent's next start finds; the number that follows the one saved last, or it.
        bool leftover = false;
        for (const auto& entry : fs::directory_iterator(dir))
            leftover = leftover || entry.path().filename() != "settings.json";
        midSave += leftover;
        warnings.clear();
        engine::Store next(path);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        const int g = wholeGeneration(next);
        ASSERT_GE(g, saved) << "after kill " << round << ": not whole, or older than a save that finished";
        saved = g;
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename(), "settings.json") << "left after the start";
    }
    engine::setLogSinks({});
    std::cout << "kills: " << kills() << ", " << midSave << " in the middle of a save, generation " << saved
              << " saved last\n";
    EXPECT_GT(saved, 0) << "the kills came before any save";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace enginetest
