// JNI calls of the host methods. Every local reference a call makes is released before it returns,
// and a Java exception (a missing method, a method that throws) is logged and cleared, so the game
// goes on without that service.
#include "host/android/jni_host.h"

#include "engine/platform/log.h"

namespace android {

namespace {

// The calling thread's JNI environment, attaching the thread for the call when it is not yet.
class Env {
  public:
    explicit Env(JavaVM* vm) : vm_(vm) {
        if (vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_4) == JNI_EDETACHED) {
            if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) {
                attached_ = true;
            } else {
                env_ = nullptr;
            }
        }
    }
    ~Env() {
        if (attached_) vm_->DetachCurrentThread();
    }
    JNIEnv* operator->() const { return env_; }
    explicit operator bool() const { return env_ != nullptr; }
    // True (and logged, and cleared) when the last call threw.
    bool threw(const char* what) {
        if (!env_->ExceptionCheck()) return false;
        env_->ExceptionClear();
        engine::warn("host: %s failed with a Java exception", what);
        return true;
    }

  private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

jclass globalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        engine::warn("host: no class %s; its services are left out", name);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

// A static method of a class, or null (logged) when the class or the method is missing.
jmethodID staticMethod(Env& env, jclass cls, const char* name, const char* signature) {
    if (!cls) return nullptr;
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (!method) {
        env->ExceptionClear();
        engine::warn("host: no method %s%s", name, signature);
    }
    return method;
}

}  // namespace

JniHost::JniHost(JavaVM* vm, JNIEnv* env) : vm_(vm) {
    game_ = globalClass(env, kGameHostClass);
    activity_ = globalClass(env, kEngineActivityClass);
}

std::optional<std::string> JniHost::language() {
    Env env(vm_);
    if (!env) return std::nullopt;
    jmethodID method = staticMethod(env, game_, "getLanguage", "()Ljava/lang/String;");
    if (!method) return std::nullopt;
    auto code = static_cast<jstring>(env->CallStaticObjectMethod(game_, method));
    if (env.threw("getLanguage") || !code) return std::nullopt;
    std::optional<std::string> out;
    if (const char* chars = env->GetStringUTFChars(code, nullptr)) {
        out = chars;
        env->ReleaseStringUTFChars(code, chars);
    }
    env->DeleteLocalRef(code);
    return out;
}

void JniHost::openURL(const std::string& link) {
    Env env(vm_);
    if (!env) return;
    jmethodID method = staticMethod(env, activity_, "openURL", "(Ljava/lang/String;)V");
    if (!method) return;
    jstring text = env->NewStringUTF(link.c_str());
    if (!text) {
        env.threw("making the link's text");
        return;
    }
    env->CallStaticVoidMethod(activity_, method, text);
    env.threw("openURL");
    env->DeleteLocalRef(text);
}

void JniHost::warnSettings() {
    Env env(vm_);
    if (!env) return;
    jmethodID method = staticMethod(env, game_, "warnSettings", "()V");
    if (!method) return;
    env->CallStaticVoidMethod(game_, method);
    env.threw("warnSettings");
}

}  // namespace android
