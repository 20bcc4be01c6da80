/*
 * Carries each host call to a static Java method. A call gets the JNIEnv of the current thread,
 * looks up class and method afresh, makes the call, clears any Java exception and releases the
 * class reference. A step that fails is logged and ends the call, so the game carries on without
 * the host's answer. Every Lookup that returns true must be paired with a Release.
 */
#include "src/host/jni/jni_host.h"

#include <utility>

#include "engine/log.h"
#include "src/host/jni/utf16.h"

namespace host {

// Describes the exception through its own toString(). If a step of that fails, the log says "(no
// description)" and the result is still true.
bool ClearPendingException(JNIEnv* env, const char* what, const char* detail) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return false;
    // Nothing else may be called while it is pending, not even to describe it.
    env->ExceptionClear();
    std::string description = "(no description)";
    if (jclass objectClass = env->FindClass("java/lang/Object")) {
        jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString() is Java code and can throw in its turn; its result is then not usable.
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else if (text) {
                if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
                    description = chars;
                    env->ReleaseStringUTFChars(text, chars);
                }
                env->DeleteLocalRef(text);
            }
        }
        env->DeleteLocalRef(objectClass);
    }
    // A failed FindClass, GetMethodID or GetStringUTFChars above leaves an exception of its own,
    // which would spoil the caller's next JNI call.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(thrown);
    engine::Log("host: %s%s raised %s; cleared", what, detail, description.c_str());
    return true;
}

JniHost::JniHost(JavaVM* vm, std::string className, jclass loadedClass)
    : vm_(vm), className_(std::move(className)), loadedClass_(loadedClass) {}

// The global reference given to the constructor belongs to this object from then on; the caller
// must not delete it.
JniHost::~JniHost() {
    if (!loadedClass_) return;
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        env->DeleteGlobalRef(loadedClass_);
    }
}

// A JNIEnv is valid only on its own thread, so it is asked for at each call and not stored.
JNIEnv* JniHost::Env() {
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state == JNI_EDETACHED) {
        // The game's main thread may be one the JVM has never seen; it stays attached for the
        // life of the process, as a daemon so that it never holds the JVM open.
        if (vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) == JNI_OK) {
            return env;
        }
    }
    // The state is the one from GetEnv, so a failed attach is logged as -2 (JNI_EDETACHED), not
    // with the attach error.
    engine::Log("host: cannot reach the JVM from this thread (state %d)", static_cast<int>(state));
    return nullptr;
}

bool JniHost::Lookup(JNIEnv* env, const char* method, const char* signature, Target& target) {
    // FindClass may not be called while an exception is pending, so one left by earlier code is
    // cleared first.
    ClearPendingException(env, "before calling ", method);
    target = {};
    target.cls = env->FindClass(className_.c_str());
    if (target.cls) {
        // Marks the reference as this call's to delete. loadedClass_ is shared by later calls and
        // must outlive them.
        target.localClass = true;
    } else {
        env->ExceptionClear();
        target.cls = loadedClass_;
    }
    if (!target.cls) {
        engine::Log("host: class %s not found; %s%s skipped", className_.c_str(), method, signature);
        return false;
    }
    target.method = env->GetStaticMethodID(target.cls, method, signature);
    if (!target.method) {
        // A failed lookup leaves a Java error pending, such as NoSuchMethodError.
        env->ExceptionClear();
        engine::Log("host: %s has no method %s%s; skipped", className_.c_str(), method, signature);
        // Released here because callers return at once on false.
        Release(env, target);
        return false;
    }
    return true;
}

void JniHost::Release(JNIEnv* env, Target& target) {
    if (target.localClass && target.cls) env->DeleteLocalRef(target.cls);
    target = {};
}

void JniHost::Call(VoidMethod called) {
    const char* method = called.Name();
    JNIEnv* env = Env();
    Target target;
    if (!env || !Lookup(env, method, called.Signature(), target)) return;
    env->CallStaticVoidMethod(target.cls, target.method);
    ClearPendingException(env, method, called.Signature());
    Release(env, target);
}

bool JniHost::Call(BoolMethod called) {
    const char* method = called.Name();
    JNIEnv* env = Env();
    Target target;
    if (!env || !Lookup(env, method, called.Signature(), target)) return false;
    const jboolean answer = env->CallStaticBooleanMethod(target.cls, target.method);
    // A question whose answer came with an exception was not answered.
    const bool failed = ClearPendingException(env, method, called.Signature());
    Release(env, target);
    return !failed && answer != JNI_FALSE;
}

void JniHost::Call(TextMethod called, const std::string& text) {
    const char* method = called.Name();
    JNIEnv* env = Env();
    Target target;
    if (!env || !Lookup(env, method, called.Signature(), target)) return;
    const std::u16string utf16 = Utf16FromUtf8(text);
    // The length counts UTF-16 units, not characters: "a" followed by U+1F600 gives 3. No
    // terminator is needed.
    jstring hostText =
        env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (!hostText) {
        ClearPendingException(env, "making the text for ", method);
        Release(env, target);
        return;
    }
    env->CallStaticVoidMethod(target.cls, target.method, hostText);
    ClearPendingException(env, method, called.Signature());
    // On a thread attached from native code no return to Java frees local references, so they
    // would pile up call after call.
    env->DeleteLocalRef(hostText);
    Release(env, target);
}

}  // namespace host
