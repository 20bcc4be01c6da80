// The game's shared library is made of its parts' archives; this file only gives the library a
// translation unit of its own.
namespace linkloop {
const char* LibraryName() {
    return "linkloop";
}
}  // namespace linkloop
