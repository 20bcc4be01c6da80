#pragma once
// The phone host: the static methods of `AppActivity` called through JNI.

#include <jni.h>

#include <string>

#include "src/host/host_activity.h"

namespace host {

class JniHost final : public HostActivity {
  public:
    // `className` in JNI form ("org/linkloop/game/AppActivity"). `loadedClass` is a global
    // reference to that class taken while the library was loaded, used when a later lookup by name
    // cannot see the application's classes (threads the JVM did not start); it may be null.
    JniHost(JavaVM* vm, std::string className, jclass loadedClass);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Each method is looked up by its name and signature in host_methods.h.
    void Call(VoidMethod method) override;
    bool Call(BoolMethod method) override;
    void Call(TextMethod method, const std::string& text) override;

  private:
    struct Target {
        jclass cls = nullptr;
        jmethodID method = nullptr;
        bool localClass = false;
    };

    JNIEnv* Env();
    bool Lookup(JNIEnv* env, const char* method, const char* signature, Target& target);
    void Release(JNIEnv* env, Target& target);

    JavaVM* vm_;
    std::string className_;
    jclass loadedClass_;
};

// A pending Java exception is cleared and logged with what was being done; true if there was one.
bool ClearPendingException(JNIEnv* env, const char* what, const char* detail);

}  // namespace host
