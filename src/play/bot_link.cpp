#include "src/play/bot_link.h"

#include "src/moves/bot.h"

namespace play {

int BotChooseTap(const board::Board& board) {
    // The greedy policy draws no random numbers of its own that matter; a fixed seed keeps the
    // autoplay reproducible with --seed.
    static moves::Bot bot(moves::Policy::Greedy, 1);
    return bot.ChooseTap(board);
}

}  // namespace play
