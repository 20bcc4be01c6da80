#include "src/board/path_search_cache.h"

namespace board::path_search {

// The one piece of state the path search keeps, and it stays per thread on purpose. The searches
// are free functions of a board (path_search.h) called from deep inside the rules: the tap's path
// choice and the automatic blast of the move rules, the bot's tries, the tool. The game calls them
// on its main thread only, but the simulator plays games on several threads at once, each with its
// own boards, so one cache per process would need a lock on every search; a cache per thread needs
// none and is reached without handing an object down through every caller. It holds about 2 MB
// (mostly the memo), made once per thread on its first search and kept for the thread's life.
SearchCache& ThreadSearchCache() {
    thread_local SearchCache cache;
    return cache;
}

}  // namespace board::path_search
