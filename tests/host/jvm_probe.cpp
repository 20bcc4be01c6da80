// The native half of HostProbe: drives the game's host code for the JVM tests. It is built into
// the tests' copy of the game library, so it sees the same singletons, queue and settings as the
// callbacks.

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/settings_store.h"
#include "src/app/native_bridge.h"
#include "src/app/screen_adaptation.h"
#include "src/app/sound_switches.h"
#include "src/host/host_methods.h"
#include "src/host/native_ad_network.h"

// The operands of ## are not macro-expanded, so joining takes two levels: the outer macro expands
// LINKLOOP_JNI_PREFIX first, then the inner one pastes. With a single level the exported symbol
// would contain the text LINKLOOP_JNI_PREFIX itself, and the JVM, which finds native methods by
// symbol name, would not find it.
#define PROBE_PASTE_(a, b) a##b
#define PROBE_PASTE(a, b) PROBE_PASTE_(a, b)
#define PROBE(name) PROBE_PASTE(LINKLOOP_JNI_PREFIX, PROBE_PASTE(HostProbe_, name))

namespace {

// Guards g_log, which the log sink fills from whichever thread logs and takeLog empties.
std::mutex g_logMutex;
std::vector<std::string> g_log;
// Atomic because the clock function given to NativeAdNetwork may read it on a different thread
// from the one that calls setClock.
std::atomic<std::int64_t> g_clock{-1};

// The stderr write happens outside the lock, so lines logged at the same moment by two threads can
// appear there in another order than in g_log.
void Capture(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(line);
}

// Java text as standard UTF-8 (JNI's own UTF-8 form encodes characters outside the basic plane
// differently, as six bytes).
std::string Text(JNIEnv* env, jstring text) {
    // The length counts UTF-16 units, not characters, so a character outside the basic plane
    // counts as two.
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // Copies into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        // The bound on i + 1 keeps a high surrogate at the very end of the text from reading past
        // the buffer.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < units.size()) {
            // Each half of the pair carries ten bits. For D83D DE00: 0x3D << 10 is 0xF400, the
            // second half adds 0x200, and with 0x10000 the result is 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            // The second half is already used up; without this step it would be written again as a
            // character of its own.
            ++i;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // Two bytes carry 5 + 6 bits: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // Three bytes carry 4 + 6 + 6 bits: 0x20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Four bytes carry 3 + 6 + 6 + 6 bits: 0x1F600 becomes F0 9F 98 80.
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace

extern "C" {

// Called once, right after the library is loaded (its JNI_OnLoad is the game's own).
JNIEXPORT void JNICALL PROBE(attach)(JNIEnv*, jclass) {
    // Lines logged before this call never reach g_log, so takeLog cannot return them.
    engine::SetLogSink(&Capture);
    // Turns a scaling request into a log line, which a test can then check through takeLog.
    NativeAdNetwork::SetSceneScaler([](float x, float y, float seconds) {
        engine::Log("probe: scene scaled to %.2f x %.2f over %.2f s", double{x}, double{y}, double{seconds});
    });
    // What the application object does at launch: the host's sound requests act on the bridge.
    NativeBridge::AnswerHostRequests();
}

// The calling thread plays the main thread here: work that host callbacks have queued takes effect
// during this call, not when the callback fires.
JNIEXPORT void JNICALL PROBE(runFrame)(JNIEnv*, jclass) {
    engine::MainQueue().Drain();
}
JNIEXPORT jboolean JNICALL PROBE(queueEmpty)(JNIEnv*, jclass) {
    return engine::MainQueue().Empty();
}

// This and the ad calls below run directly on the calling thread rather than through the queue.
JNIEXPORT void JNICALL PROBE(allLoadAd)(JNIEnv*, jclass) {
    NativeAdNetwork::AllLoadAd();
}
JNIEXPORT void JNICALL PROBE(androidBannerAdLoad)(JNIEnv*, jclass) {
    NativeAdNetwork::AndroidBannerAdLoad();
}
JNIEXPORT void JNICALL PROBE(allShowBannerAd)(JNIEnv*, jclass) {
    NativeAdNetwork::AllShowBannerAd();
}
JNIEXPORT void JNICALL PROBE(bannerRefresh)(JNIEnv*, jclass) {
    NativeAdNetwork::BannerRefresh();
}
JNIEXPORT void JNICALL PROBE(fullAdShow)(JNIEnv*, jclass) {
    NativeAdNetwork::FullAdShow();
}
JNIEXPORT void JNICALL PROBE(rewardAdShow)(JNIEnv*, jclass) {
    NativeAdNetwork::RewardAdShow();
}
// Reads the field as it stands, so a result reported by a host callback shows only after runFrame.
JNIEXPORT jint JNICALL PROBE(rewardAdResult)(JNIEnv*, jclass) {
    return NativeAdNetwork::getInstance()->RewardAdResult;
}
JNIEXPORT void JNICALL PROBE(rateUsNative)(JNIEnv*, jclass) {
    NativeAdNetwork::Rate_Us_Native();
}
JNIEXPORT void JNICALL PROBE(addAnalyticsData1)(JNIEnv* env, jclass, jstring name) {
    NativeAdNetwork::addAnalyticsData1(Text(env, name));
}
JNIEXPORT jboolean JNICALL PROBE(isNetworkConnected)(JNIEnv*, jclass) {
    return NativeAdNetwork::Is_Network_Connected();
}
JNIEXPORT jboolean JNICALL PROBE(isAdmobBannerAdsVisible)(JNIEnv*, jclass) {
    return NativeAdNetwork::IsAdmobBannerAdsVisible();
}

JNIEXPORT jint JNICALL PROBE(whichBanner)(JNIEnv*, jclass) {
    return NativeAdNetwork::getInstance()->Check_Which_Ads_Banner_Globle;
}
JNIEXPORT jint JNICALL PROBE(whichInterstitial)(JNIEnv*, jclass) {
    return NativeAdNetwork::getInstance()->Check_Which_Ads_Interstitial_Globle;
}
JNIEXPORT jboolean JNICALL PROBE(rewardsAvailable)(JNIEnv*, jclass) {
    return NativeAdNetwork::getInstance()->Rewards_Ads_Valable;
}
JNIEXPORT jboolean JNICALL PROBE(appOpenFlag)(JNIEnv*, jclass) {
    return NativeAdNetwork::getInstance()->isAppOpenAdsTrue;
}

JNIEXPORT void JNICALL PROBE(setClock)(JNIEnv*, jclass, jlong seconds) {
    // Stored before the clock is installed, so the new function cannot return an earlier value.
    g_clock = seconds;
    if (seconds < 0) {
        // A negative time hands over an empty function in place of the test clock.
        NativeAdNetwork::SetClock({});
    } else {
        // The lambda reads g_clock at each call instead of capturing seconds, so it follows later
        // changes.
        NativeAdNetwork::SetClock([] { return g_clock.load(); });
    }
}

JNIEXPORT jobjectArray JNICALL PROBE(takeLog)(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        // Swapping empties g_log, so each line is handed out once, and the lock is released before
        // the slower JNI calls, so logging threads do not wait for them.
        lines.swap(g_log);
    }
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring line = env->NewStringUTF(lines[i].c_str());
        env->SetObjectArrayElement(out, static_cast<jsize>(i), line);
        // The array keeps the string alive. Dropping the local reference on each pass keeps a long
        // log from filling the JVM's local reference table.
        env->DeleteLocalRef(line);
    }
    env->DeleteLocalRef(stringClass);
    return out;
}

// Every host method the game calls, as "name(signature)", from the game's own table.
JNIEXPORT jobjectArray JNICALL PROBE(hostMethods)(JNIEnv* env, jclass) {
    jclass stringClass = env->FindClass("java/lang/String");
    // Taken from the table itself, so a row added there appears here without a change.
    const auto count = static_cast<jsize>(std::size(host::kHostMethods));
    jobjectArray out = env->NewObjectArray(count, stringClass, nullptr);
    for (jsize i = 0; i < count; ++i) {
        const host::HostMethodRow& row = host::kHostMethods[i];
        const std::string entry = std::string(row.name) + host::JniSignature(row.shape);
        jstring text = env->NewStringUTF(entry.c_str());
        env->SetObjectArrayElement(out, i, text);
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(stringClass);
    return out;
}

JNIEXPORT jint JNICALL PROBE(settingInt)(JNIEnv* env, jclass, jstring key) {
    return engine::Settings().GetInt(Text(env, key));
}
JNIEXPORT jboolean JNICALL PROBE(settingBool)(JNIEnv* env, jclass, jstring key) {
    return engine::Settings().GetBool(Text(env, key));
}
JNIEXPORT jfloat JNICALL PROBE(settingFloat)(JNIEnv* env, jclass, jstring key) {
    return engine::Settings().GetFloat(Text(env, key));
}
JNIEXPORT jstring JNICALL PROBE(settingString)(JNIEnv* env, jclass, jstring key) {
    // The text only has to live until the end of this statement, because NewStringUTF makes its
    // own Java string from it.
    return env->NewStringUTF(engine::Settings().GetString(Text(env, key)).c_str());
}
// The getters return a bare value, so this is the way to ask whether the key is present at all.
JNIEXPORT jboolean JNICALL PROBE(hasSetting)(JNIEnv* env, jclass, jstring key) {
    return engine::Settings().Has(Text(env, key));
}
JNIEXPORT void JNICALL PROBE(setSettingInt)(JNIEnv* env, jclass, jstring key, jint value) {
    engine::Settings().SetInt(Text(env, key), value);
}
JNIEXPORT void JNICALL PROBE(setSettingFloat)(JNIEnv* env, jclass, jstring key, jfloat value) {
    engine::Settings().SetFloat(Text(env, key), value);
}
JNIEXPORT void JNICALL PROBE(setSettingString)(JNIEnv* env, jclass, jstring key, jstring value) {
    engine::Settings().SetString(Text(env, key), Text(env, value));
}

// Sets both switches on each call, so a test changing one must also pass the current state of the
// other.
JNIEXPORT void JNICALL PROBE(setSwitches)(JNIEnv*, jclass, jboolean music, jboolean sound) {
    Switches().MUSIC = music != JNI_FALSE;
    Switches().SOUND = sound != JNI_FALSE;
}
JNIEXPORT void JNICALL PROBE(setVolumes)(JNIEnv*, jclass, jfloat music, jfloat effects) {
    engine::Audio().SetMusicVolume(music);
    engine::Audio().SetEffectsVolume(effects);
}
JNIEXPORT jfloat JNICALL PROBE(musicVolume)(JNIEnv*, jclass) {
    return engine::Audio().MusicVolume();
}
JNIEXPORT jfloat JNICALL PROBE(effectsVolume)(JNIEnv*, jclass) {
    return engine::Audio().EffectsVolume();
}
JNIEXPORT void JNICALL PROBE(shareMenuOpen)(JNIEnv* env, jclass, jstring text) {
    // The pointer is valid only until this call returns, since the converted string is a
    // temporary.
    NativeBridge::ShareMenuOpen(Text(env, text).c_str());
}
JNIEXPORT void JNICALL PROBE(exitGame)(JNIEnv*, jclass) {
    NativeBridge::ExitGame();
}
JNIEXPORT void JNICALL PROBE(internetConnectedError)(JNIEnv*, jclass) {
    NativeBridge::InternetConnectedError();
}
// Asks through NativeBridge, while isNetworkConnected asks through NativeAdNetwork, so tests can
// check each path separately.
JNIEXPORT jboolean JNICALL PROBE(internetConnected)(JNIEnv*, jclass) {
    return NativeBridge::InternetConnected();
}

}  // extern "C"
