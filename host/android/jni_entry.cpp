// The JNI entry points of the game library. The host loads the library (JNI_OnLoad), gives the
// paths of the assets and of the app's files, reports the drawing surface's size, passes touches,
// the back key, pause and resume from its UI thread, and calls nativeRender on the game's thread
// once a display frame; the game runs only inside nativeRender.
#include <jni.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/app/app_delegate.h"
#include "host/android/game_thread.h"
#include "host/android/jni_host.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {

using android::HostEvent;
using K = HostEvent::Kind;

// State the entry points share: filled while loading and by nativeSetPaths, then read by
// startServices. The mutex covers the paths, since they may be set on one thread and read on
// another.
struct Library {
    std::mutex mutex;
    std::string assets = "assets";  // what nativeSetPaths gave
    std::string files = ".";
    std::unique_ptr<android::JniHost> host;  // made while loading, given to the director at the start
};

Library& library() {
    static Library l;
    return l;
}

void logLine(const std::string& line) {
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_INFO, "kolirama", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

// Runs once, when frame handles the first Surface event. Paths given after that are stored but not
// read again, so nativeSetPaths has to come before that frame.
void startServices() {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    engine::Director& director = engine::Director::start();
    engine::setAssetRoot(l.assets);
    director.setStore(std::make_unique<engine::Store>(l.files + "/settings.json"));
    director.setRandom(engine::makeSystemRandom());
    director.setAudio(engine::makeSdlAudio());
    // The host is moved out, which leaves l.host null from here on.
    if (l.host) director.setHost(std::move(l.host));
}

// The one GameThread that both the posted events and nativeRender use. Making it does not run
// startServices, which waits for the first surface.
android::GameThread& gameThread() {
    static android::GameThread thread(startServices);
    return thread;
}

// A null string, or one whose characters cannot be had, gives an empty string. The characters are
// copied before the release, after which the VM's buffer must not be read.
std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

void post(K kind, int finger = 0, float x = 0, float y = 0) { gameThread().post({kind, finger, x, y}); }

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    // Set before the host is made, so that its warning about a missing class reaches the log.
    engine::setLogSinks({logLine, logLine});
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    library().host = std::make_unique<android::JniHost>(vm, env);
    // The VM takes this result as the JNI version the library needs, and refuses the library if it
    // does not support that version.
    return app::libraryLoaded();
}

JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeSetPaths(JNIEnv* env, jclass,
                                                                               jstring assets,
                                                                               jstring files) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    l.assets = text(env, assets);
    l.files = text(env, files);
}

// Only queues the size; the first one starts the game inside the next nativeRender, on the game's
// thread.
JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeInit(JNIEnv*, jclass, jint width,
                                                                           jint height) {
    HostEvent e{K::Surface};
    e.width = width;
    e.height = height;
    gameThread().post(e);
}

JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeRender(JNIEnv*, jclass) {
    // The steady clock does not jump when the device's time is set, so the gap between two frames
    // is real time passed. The cast drops the fraction: 16,666,700 ns becomes 16,666 microseconds.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    gameThread().frame(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                   jfloat x, jfloat y) {
    post(K::TouchBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                                  jfloat x, jfloat y) {
    post(K::TouchMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                 jfloat x, jfloat y) {
    post(K::TouchEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeTouchesCancel(JNIEnv*, jclass,
                                                                                    jint id) {
    post(K::TouchCancelled, id);
}

JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeKeyBack(JNIEnv*, jclass) {
    post(K::BackKey);
}

// Once this is handled, frames neither step nor draw, though they still handle events. A second
// pause in a row has no effect.
JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeOnPause(JNIEnv*, jclass) {
    post(K::Background);
}

// Android also resumes an activity when it first opens; with no pause handled before it, the event
// does nothing. After a pause it restarts the frame clock.
JNIEXPORT void JNICALL Java_com_quillmoss_engine_EngineActivity_nativeOnResume(JNIEnv*, jclass) {
    post(K::Foreground);
}

}  // extern "C"
