// The desktop game: everything lives in the game library.
#include "src/app/game_run.h"

int main(int argc, char** argv) {
    return linkloop::RunGame(argc, argv);
}
