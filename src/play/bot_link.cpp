#include "src/play/bot_link.h"
namespace play {
int BotChooseTap(const board::Board&) { return -1; }
}
