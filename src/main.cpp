// The desktop game: the only start that installs the desktop host, whose simulated advertisement
// networks, review dialog and share follow --ads and --offline.
#include <memory>
#include <utility>

#include "src/app/game_run.h"
#include "src/game_library.h"
#include "src/host/desktop/ad_overlays.h"
#include "src/play/replay_playback.h"

int main(int argc, char** argv) {
    linkloop::GameStart start;
    start.makeHost = [](const linkloop::GameOptions& options) -> std::unique_ptr<host::HostActivity> {
        host::DesktopHostOptions hostOptions;
        host::ParseAdFill(options.ads, hostOptions.fill);
        hostOptions.offline = options.offline;
        hostOptions.dataDir = linkloop::DataFolder(options.dataDir);
        // A screen opened for a look keeps its analytics out of the data folder too.
        if (!options.open.empty()) hostOptions.dataDir.clear();
        if (!options.replay.empty()) {
            // A replay shows the rewarded videos it holds answers for (it closes them as they
            // were closed) and leaves the player's data folder alone.
            hostOptions.fill = host::AdFill::All;
            hostOptions.dataDir.clear();
        }
        return host::MakeDesktopHost(std::move(hostOptions));
    };
    start.loadReplay = &play::LoadScreenReplay;
    start.connectScreens = &linkloop::ConnectScreens;
    start.installNamedScreens = &linkloop::InstallNamedScreens;
    return linkloop::RunGame(argc, argv, start);
}
