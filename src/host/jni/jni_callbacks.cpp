// The native methods of the host's `MarluActivity` and `AppActivity`, exported under JNI's naming
// rule for the host package, and the library's load hook that installs the JNI host.
//
// Each callback only hands its work to the main thread (src/host/host_callbacks.h); nothing here
// touches game state.

#include <jni.h>

#include <exception>
#include <memory>
#include <string>

#include "engine/log.h"
#include "src/host/host_activity.h"
#include "src/host/host_callbacks.h"
#include "src/host/jni/jni_host.h"

#ifndef LINKLOOP_JNI_PREFIX
#error "LINKLOOP_JNI_PREFIX (Java_<package>_) must come from the build"
#endif
#ifndef LINKLOOP_HOST_CLASS_DIR
#error "LINKLOOP_HOST_CLASS_DIR (the package with slashes) must come from the build"
#endif

// The ## operator pastes its operands unexpanded, so pasting directly would give the literal text
// LINKLOOP_JNI_PREFIX. LINKLOOP_PASTE adds a level at which the prefix expands first.
#define LINKLOOP_PASTE_(a, b) a##b
#define LINKLOOP_PASTE(a, b) LINKLOOP_PASTE_(a, b)
// With the prefix Java_org_linkloop_game_, HOST_EXPORT(AppActivity_soundOn) becomes
// Java_org_linkloop_game_AppActivity_soundOn, the name by which the JVM finds the method. Renaming
// a host class or method needs the same change here.
#define HOST_EXPORT(name) LINKLOOP_PASTE(LINKLOOP_JNI_PREFIX, name)

namespace {

// A C++ exception must never unwind into the JVM.
template <typename Work>
void Guarded(const char* callback, Work&& work) {
    // Covers only the posting: the queued work runs later on the main thread, outside this try.
    // After a failure the callback still returns to Java normally, with the event logged and lost.
    try {
        work();
    } catch (const std::exception& error) {
        engine::Log("host: callback %s failed: %s", callback, error.what());
    } catch (...) {
        engine::Log("host: callback %s failed", callback);
    }
}

}  // namespace

extern "C" {

// Runs when the JVM loads the library, and has to install the host before the game makes its first
// host call. Returning JNI_ERR makes the load itself fail.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    const std::string className = std::string(LINKLOOP_HOST_CLASS_DIR) + "/AppActivity";
    jclass loaded = nullptr;
    // Inside the load hook FindClass uses the class loader that loaded this library, which is why
    // the class is looked up now and kept.
    if (jclass local = env->FindClass(className.c_str())) {
        // A local reference dies when this hook returns, so a global one is made to keep. JniHost
        // owns it from here and deletes it in its destructor.
        loaded = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
    } else {
        // A failed FindClass leaves an exception pending, which would otherwise surface in Java
        // from the library load. The reference stays null, which JniHost accepts.
        env->ExceptionClear();
        engine::Log("host: %s not loadable yet; it is looked up again at each call", className.c_str());
    }
    host::InstallHost(std::make_unique<host::JniHost>(vm, className, loaded));
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_bannerAdNotShow)(JNIEnv*, jobject) {
    Guarded("bannerAdNotShow", [] { host::callbacks::bannerAdNotShow(); });
}

JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_fulladClose)(JNIEnv*, jobject) {
    Guarded("fulladClose", [] { host::callbacks::fulladClose(); });
}

JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_rewardAdShowDone)(JNIEnv*, jobject) {
    Guarded("rewardAdShowDone", [] { host::callbacks::rewardAdShowDone(); });
}

JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_rewardAdShowFailed)(JNIEnv*, jobject, jint code) {
    Guarded("rewardAdShowFailed", [code] { host::callbacks::rewardAdShowFailed(static_cast<int>(code)); });
}

JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_openadCloseAnroid)(JNIEnv*, jobject) {
    Guarded("openadCloseAnroid", [] { host::callbacks::openadCloseAnroid(); });
}

JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_bannerAdScaleGet)(JNIEnv*, jobject, jint kind) {
    Guarded("bannerAdScaleGet", [kind] { host::callbacks::bannerAdScaleGet(static_cast<int>(kind)); });
}

JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_bannerAdScaleFaild)(JNIEnv*, jobject) {
    Guarded("bannerAdScaleFaild", [] { host::callbacks::bannerAdScaleFaild(); });
}

JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_ISWhichAdsBannerLoaded)(JNIEnv*, jobject, jint network) {
    Guarded("ISWhichAdsBannerLoaded",
            [network] { host::callbacks::ISWhichAdsBannerLoaded(static_cast<int>(network)); });
}

JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_ISWhichAdsInterstitialLoaded)(JNIEnv*, jobject,
                                                                               jint network) {
    Guarded("ISWhichAdsInterstitialLoaded",
            [network] { host::callbacks::ISWhichAdsInterstitialLoaded(static_cast<int>(network)); });
}

// A jboolean is an eight-bit integer, so it is compared with JNI_FALSE and any nonzero value
// counts as true.
JNIEXPORT void JNICALL HOST_EXPORT(MarluActivity_ISRewardAdsAvalable)(JNIEnv*, jobject, jboolean available) {
    Guarded("ISRewardAdsAvalable",
            [available] { host::callbacks::ISRewardAdsAvalable(available != JNI_FALSE); });
}

JNIEXPORT jstring JNICALL HOST_EXPORT(MarluActivity_applovinIdSet)(JNIEnv* env, jobject) {
    // Stays empty if Guarded swallows an exception, so there is still a string to answer with.
    std::string id;
    Guarded("applovinIdSet", [&id] { id = host::callbacks::applovinIdSet(); });
    jstring answer = env->NewStringUTF(id.c_str());
    // A failed NewStringUTF returns null with an exception pending; clearing it lets Java receive
    // a plain null instead of a throw.
    if (!answer) host::ClearPendingException(env, "answering ", "applovinIdSet");
    return answer;
}

JNIEXPORT void JNICALL HOST_EXPORT(AppActivity_IsReviewDone)(JNIEnv*, jobject, jboolean done) {
    Guarded("IsReviewDone", [done] { host::callbacks::IsReviewDone(done != JNI_FALSE); });
}

JNIEXPORT void JNICALL HOST_EXPORT(AppActivity_shareComplate)(JNIEnv*, jobject) {
    Guarded("shareComplate", [] { host::callbacks::shareComplate(); });
}

JNIEXPORT void JNICALL HOST_EXPORT(AppActivity_soundOn)(JNIEnv*, jobject) {
    Guarded("soundOn", [] { host::callbacks::soundOn(); });
}

JNIEXPORT void JNICALL HOST_EXPORT(AppActivity_soundOff)(JNIEnv*, jobject) {
    Guarded("soundOff", [] { host::callbacks::soundOff(); });
}

}  // extern "C"
