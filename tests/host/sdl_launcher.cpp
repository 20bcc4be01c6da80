// The native half of GameLauncher: a stand-in for the part of SDL2's Android glue that starts the
// game. It looks SDL_main up by name in the game's library, as a phone does, and never links it.

#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

#define LAUNCHER_PASTE_(a, b) a##b
#define LAUNCHER_PASTE(a, b) LAUNCHER_PASTE_(a, b)
#define LAUNCHER(name) LAUNCHER_PASTE(LINKLOOP_JNI_PREFIX, LAUNCHER_PASTE(GameLauncher_, name))

namespace {

std::string Utf(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL LAUNCHER(nativeRunMain)(JNIEnv* env, jclass, jstring library, jstring function,
                                               jobjectArray arguments) {
    const std::string libraryPath = Utf(env, library);
    const std::string functionName = Utf(env, function);
    // Already loaded by the JVM: this only finds it again.
    void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) {
        std::fprintf(stderr, "launcher: %s is not loaded: %s\n", libraryPath.c_str(), dlerror());
        return -1;
    }
    using Main = int (*)(int, char**);
    auto main = reinterpret_cast<Main>(dlsym(handle, functionName.c_str()));
    if (!main) {
        std::fprintf(stderr, "launcher: %s has no %s\n", libraryPath.c_str(), functionName.c_str());
        dlclose(handle);
        return -1;
    }
    std::vector<std::string> args{libraryPath};
    const jsize count = env->GetArrayLength(arguments);
    for (jsize i = 0; i < count; ++i) {
        auto item = static_cast<jstring>(env->GetObjectArrayElement(arguments, i));
        args.push_back(Utf(env, item));
        env->DeleteLocalRef(item);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int code = main(static_cast<int>(args.size()), argv.data());
    dlclose(handle);
    return code;
}

}  // extern "C"
