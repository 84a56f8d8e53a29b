// The host services of the Android side, called through JNI: the static methods "getLanguage" and
// "warnSettings" of the game's host class and "openURL" of the engine's host activity class.
#pragma once

#include <jni.h>

#include <optional>
#include <string>

#include "engine/platform/host.h"

namespace android {

// The game's host class and the engine's host activity class, as JNI names them.
constexpr const char* kGameHostClass = "com/quillmoss/kolirama/Kolirama";
constexpr const char* kEngineActivityClass = "com/quillmoss/engine/EngineActivity";

class JniHost : public engine::Host {
  public:
    // Looks the two classes up with the class loader of the thread loading the library (a thread
    // the game starts itself could not see the application's classes). A class that is missing is
    // logged and offers nothing.
    // The classes stay referenced for the life of the process: the VM may be gone by the time the
    // game's statics are destroyed.
    JniHost(JavaVM* vm, JNIEnv* env);

    // nullopt when getLanguage is missing, throws or answers null.
    std::optional<std::string> language() override;
    void openURL(const std::string& link) override;
    void warnSettings() override;

  private:
    jclass game_ = nullptr;  // global references
    jclass activity_ = nullptr;
    JavaVM* vm_;
};

}  // namespace android
