// The application start: first-start defaults, per-launch resets, the first boot scene, and pausing
// while the application is in the background. Hosts call these the way Android calls its library.
#include "game/app/app_delegate.h"

#include <array>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/gfx/textures.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/app/pre_intro.h"
#include "game/progress/progress_record.h"
#include "game/recordings/recordings.h"
#include "game/rewards/stamps.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"

namespace app {

namespace {

// Activities switched on at the first start, activity n in row n - 1.
constexpr std::array<bool, kActivities> kFirstStartActivities = {true, false, false, true,  false, false,
                                                                 true, false, true,  true,  false, false,
                                                                 true, false, true,  false, false, true};

}  // namespace

int libraryLoaded() { return 0x00010004; }

void rendererInitialised(int width, int height, const KeptSettings& kept) {
    engine::Director& director = engine::director();
    if (!director.runningScene()) {
        director.setWindowSize({static_cast<float>(width), static_cast<float>(height)});
        applicationDidFinishLaunching(kept);
        return;
    }
    // The drawing surface was re-created under a running game: textures come back with the
    // renderer the host sets again; the game's state stays as it is, laid out anew if the surface
    // has another size (the device turned).
    engine::log("drawing surface re-created (%d x %d)", width, height);
    windowResized(width, height);
    director.markDirty();
}

void windowResized(int width, int height) {
    engine::Director& director = engine::director();
    const engine::Size size{static_cast<float>(width), static_cast<float>(height)};
    if (width <= 0 || height <= 0 || size == director.windowSize()) return;
    engine::log("window resized to %d x %d", width, height);
    // The menus and the parents' screens are made again for it, a question is laid out again where
    // it is; the intro, the stamp board and the recorder keep what they show, scaled whole into the
    // window until the next screen.
    director.setWindowSize(size);
}

bool applicationDidFinishLaunching(const KeptSettings& kept) {
    Utilities::initUtilities();
    // A window on which the design space is drawn larger than about 1.3 times shows the pictures
    // drawn at twice the size, so they stay sharp; smaller ones keep those at their own size.
    engine::Textures::get().choosePictures(Utilities::getScaleNeededForInnerLayer());
    // The printed stamps live for one run of the game: a launch starts with an empty board.
    Stamps::placedStamps().clear();
    // The progress record and a parent's recordings are read again beside whatever settings this
    // launch has.
    ProgressRecord::close();
    Recordings::close();
    Recordings::useInSoundLookup();

    engine::Store& store = engine::director().store();
    store.setBool(keys::didPlaySecondSong, false);
    // A store without "setup_7" (first start, or one that lost it) gets every default again.
    if (!store.getBool(keys::setup)) {
        writeFirstStartDefaults(store);
    } else if (!store.has(keys::nudge)) {
        // Settings saved before the nudge existed: it is on, as after a first start.
        store.setBool(keys::nudge, true);
    }
    // The stamp board needs three finished questions after every launch.
    store.setInt(keys::nbRightQuestionsInRow, 0);
    // What this launch's defaults and resets replaced is written again; a setting they left alone is not
    // written twice.
    for (const auto& [key, value] : kept) {
        const auto now = store.values().find(key);
        if (now == store.values().end() || now->second != value) store.set(key, value);
    }
    store.flush();

    engine::director().runWithScene(PreIntro::scene());
    return true;
}

void writeFirstStartDefaults(engine::Store& store) {
    store.setBool(keys::setup, true);
    for (int n = 1; n <= kActivities; ++n) store.setBool(keys::options(n), kFirstStartActivities[n - 1]);
    store.setBool(keys::optionsSound, true);
    store.setBool(keys::nudge, true);
}

void applicationDidEnterBackground() {
    engine::director().pause();
    engine::director().audio().pauseMusic();
}

void applicationWillEnterForeground() {
    engine::director().resume();
    engine::director().audio().resumeMusic();
}

}  // namespace app
