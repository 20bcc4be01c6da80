// The host-only library for the JVM tests is made of the host archive; this file only gives it a
// translation unit of its own.
namespace host {
const char* JvmTestLibraryName() {
    return "linkloop_host_jvm";
}
}  // namespace host
