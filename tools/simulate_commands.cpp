// linkloop-tool simulate | fuzz | replay: the move rules played by a bot, or from a replay.
//   simulate --level N | --all  --games G --seed S [--policy greedy|random|lookahead] [--budget B]
//            [--jobs J] [--file F] [--replays DIR] [--shard K/N]
//       (--jobs 0: one thread per core; --budget: the lookahead bot's play-outs per move)
//       plays whole games and prints one JSON object per level:
//       {"level", "games", "wins", "winRate", "movesUsedMean", "movesLeftMean"}
//       (movesLeftMean is over the games won). Progress (levels done, games a second, time left)
//       goes to a terminal's stderr. With --replays every game is checked after each move, and a
//       game that stalls or breaks a check is written to DIR as a replay.
//       With --shard K/N only the K-th of N shares of the run's games is played (each with the
//       seed it has in the whole run), and the output is that shard's sums: a first line naming
//       the run, then one line per level {"level", "games", "wins", "movesUsedSum",
//       "movesLeftSum", "stalls"}.
//   simulate merge FILE...
//       joins the outputs of all N shards of one run into exactly the output of the whole run.
//   fuzz --seconds N [--seed S] [--jobs J] [--replays DIR]
//       random taps over every level and many seeds, checking the board after every end of move;
//       exit 1 with the faults when any is found (and a replay of each such game in DIR).
//   replay FILE [--show] [--file F]
//       plays a replay from the rules alone: exit 0 when it ends as recorded, 1 when it does not
//       (naming the first input after which the boards differ) or a check fails, 2 for a file
//       that cannot be used. --show prints the board after every input.

#include "src/board/board_text.h"
#include "src/board/level_catalogue.h"
#include "src/board/level_data.h"
#include "src/moves/replay_check.h"
#include "src/moves/simulator.h"
#include "tools/strict_numbers.h"
#include "tools/tool_command.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Turns command lines into runs of the move rules and reports the outcome on stdout, with messages
// on stderr. The registrar at the end fills one options struct per subcommand, and the callbacks
// pass it with the shared ToolContext to Simulate, Merge, Fuzz or Replay. Each of these checks its
// input first and sets exitCode to 2 before any game is played or total printed, so a bad call
// gives no partial result. Level records come from LoadRecords or the built-in catalogue, and the
// playing itself is done by the moves library. A sharded Simulate and Merge must agree on one text
// format: ShardHeader and the sum lines write it, ReadShard reads it.
constexpr long long kMaxLevel = 1'000'000;
// The largest 32-bit unsigned value, since the seeds are kept in unsigned fields.
constexpr long long kMaxSeed = 4294967295LL;

// Built at run time because the limit depends on the cores of the machine, so the help shows the
// number that applies here.
std::string JobsHelp() {
    return "Threads (0: one per core; at most " + std::to_string(tool::kJobsPerCore) + " per core, " +
           std::to_string(tool::MaxJobs()) + " here)";
}

struct SimulateOptions {
    // 0 stands for "--level not given". The option accepts 1 and up, so the two cannot be
    // confused.
    int level = 0;
    bool all = false;
    int games = 100;
    unsigned seed = 1;
    std::string policy = "greedy";
    int budget = moves::LookaheadBot::kDefaultBudget;
    int jobs = 1;
    std::string file;
    std::string replays;
    std::string shard;  // "K/N", empty for the whole run
};

// Where fault replays go: the folder is made when it is missing. False (with a line) when it
// cannot be.
bool PrepareReplayFolder(const std::string& dir, const char* command) {
    // No folder asked for counts as success, so callers can call this without testing the option
    // first.
    if (dir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The result of create_directories is not used, because it is also false when the folder
    // already exists. The error code and this test decide instead, and a plain file with that name
    // is refused here.
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "%s: --replays %s: not a folder that can be written\n", command, dir.c_str());
        return false;
    }
    return true;
}

// Writes the replay of a faulty game; returns its path, or "" (with a line) when it failed.
std::string WriteFaultReplay(const std::string& dir, moves::Replay replay, const std::string& catalogue,
                             const char* source) {
    // The replay was taken by value, so these two stamps do not touch the caller's game result.
    replay.catalogue = catalogue;
    replay.source = source;
    // The name comes from level and board seed alone: level 12 with board seed 345 gives
    // DIR/level-12-seed-345.json.
    const std::string path = dir + "/level-" + std::to_string(replay.level) + "-seed-" +
                             std::to_string(replay.boardSeed) + ".json";
    std::string error;
    if (!moves::WriteReplayFile(replay, path, error)) {
        std::fprintf(stderr, "%s: %s\n", source, error.c_str());
        return {};
    }
    return path;
}

bool LoadRecords(const std::string& file, std::vector<board::LevelRecord>& records, const char* command) {
    // An empty name selects the built-in catalogue, which is copied so that the caller may filter
    // its own list.
    if (file.empty()) {
        records = board::BuiltInCatalogue();
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tested once after the read, which covers both a file that did not open and one that failed
    // on the way: a failed open leaves the stream in its failed state.
    if (!in) {
        std::fprintf(stderr, "%s: %s: cannot be read\n", command, file.c_str());
        return false;
    }
    board::CatalogueLoad load = board::ParseCatalogue(text.str(), file);
    // Faults are printed but do not stop the run by themselves. The levels that could be read are
    // still used, and only an unreadable text or an empty list ends in false.
    for (const std::string& fault : load.faults) std::fprintf(stderr, "%s: %s\n", command, fault.c_str());
    if (!load.readable || load.levels.empty()) {
        std::fprintf(stderr, "%s: %s: no level could be read\n", command, file.c_str());
        return false;
    }
    records = std::move(load.levels);
    return true;
}

// --jobs 0 asks for one thread per core (the option itself refuses more than tool::MaxJobs()).
int Threads(int jobs) {
    // A positive request is capped again here. For 0 the core count decides, and since
    // hardware_concurrency may return 0 when it does not know, at least one thread is always
    // given.
    if (jobs > 0) return std::min(jobs, tool::MaxJobs());
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

// "K/N" with 1 <= K <= N: the shard (0-based) and the number of shards. False for anything else.
bool ParseShard(const std::string& text, int& shard, int& shards) {
    // "2/4" gives shard 1 and shards 4. Text without a slash, "/4" and "4/" are refused here,
    // before the parts are cut out.
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= text.size()) return false;
    const std::string k = text.substr(0, slash);
    const std::string n = text.substr(slash + 1);
    auto digits = [](const std::string& t) {
        // Six digits at most keeps std::stoi below from overflowing, and digits alone rule out
        // signs and spaces. The text is split at the first slash, so "1/2/3" fails too, as its
        // second part is "2/3".
        return t.size() <= 6 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(k) || !digits(n)) return false;
    const int kk = std::stoi(k);
    const int nn = std::stoi(n);
    if (kk < 1 || nn < 1 || kk > nn) return false;
    // The outputs are written only after every test has passed, so a refused text leaves the
    // caller's values as they were.
    shard = kk - 1;
    shards = nn;
    return true;
}

// Rounds to the nearest second first, so 59.6 becomes 60 and prints as "1m00s" and not "0m60s".
// From one hour on the seconds are dropped: 3725 gives "1h02m".
std::string Duration(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ldh%02ldm", s / 3600, s / 60 % 60);
    else
        std::snprintf(text, sizeof text, "%ldm%02lds", s / 60, s % 60);
    return text;
}

// A progress line for a terminal: a bar, levels done, games a second and the time left at that pace.
void DrawProgress(const moves::RunProgress& p, std::chrono::steady_clock::time_point started) {
    // One lock for all calls, so that lines drawn from different threads do not mix on the
    // terminal.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    const int width = 30;
    const long done = p.gamesDone;
    const long total = p.gamesTotal;
    // Multiplies before dividing, as done / total alone would be 0 until the end. With 50 of 200
    // games done, 30 * 50 / 200 gives 7 filled cells. An empty run shows a full bar and avoids
    // dividing by zero.
    const int filled = total > 0 ? static_cast<int>(width * done / total) : width;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(static_cast<std::size_t>(width), '.');
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0;
    // With 50 of 200 games done in 10 seconds the rate is 5, so the 150 left take 30 seconds:
    // "0m30s". While no game is done there is no rate to divide by, and "--" is shown.
    const std::string left = rate > 0 ? Duration(static_cast<double>(total - done) / rate) : "--";
    std::fprintf(stderr, "\r[%s] %d/%d levels, %ld/%ld games, %.1f games/s, %s left ", bar.c_str(),
                 p.levelsDone, p.levelsTotal, done, total, rate, done >= total ? "0m00s" : left.c_str());
    // Every line starts with a carriage return and overwrites the one before, so only the last
    // ends with a newline. This leaves the finished bar standing.
    if (done >= total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

// The line a shard's output starts with: what run it is a part of, so that merge joins only the
// shards of one run.
nlohmann::ordered_json ShardHeader(const SimulateOptions& o, int shard, int shards,
                                   const std::string& catalogue,
                                   const std::vector<board::LevelRecord>& records) {
    nlohmann::ordered_json run;
    // Back to counting from 1, as the user typed it. Merge removes this one field before comparing
    // headers, so whatever else is put in this object must be equal in all shards of a run.
    run["shard"] = shard + 1;
    run["shards"] = shards;
    run["seed"] = o.seed;
    run["games"] = o.games;
    run["policy"] = o.policy;
    // The budget belongs to the run only when the lookahead bot plays. Shards of a greedy run
    // therefore still match when their --budget values differ.
    if (o.policy == "lookahead") run["budget"] = o.budget;
    run["catalogue"] = catalogue;
    run["levels"] = records.size();
    nlohmann::ordered_json header;
    header["shardOf"] = run;
    return header;
}

// Used for a whole run and for merged shards alike. Both therefore compute their means by the same
// code from the summed counts, which lets the two outputs agree.
void PrintSummaries(const std::vector<moves::LevelSummary>& summaries) {
    for (const moves::LevelSummary& s : summaries) {
        nlohmann::ordered_json line;
        line["level"] = s.level;
        line["games"] = s.games;
        line["wins"] = s.wins;
        line["winRate"] = s.WinRate();
        line["movesUsedMean"] = s.MovesUsedMean();
        line["movesLeftMean"] = s.MovesLeftMean();
        // Left out when zero, so an ordinary run prints only the usual fields.
        if (s.stalls > 0) line["stalls"] = s.stalls;
        std::printf("%s\n", line.dump().c_str());
    }
}

void Simulate(const SimulateOptions& o, tool::ToolContext& context) {
    // True when both were given (true == true) and when neither was (false == false), so one test
    // refuses both cases.
    if (o.all == (o.level != 0)) {
        std::fprintf(stderr, "simulate: give either --level N or --all\n");
        context.exitCode = 2;
        return;
    }
    if (o.games < 1 || o.jobs < 0) {
        std::fprintf(stderr, "simulate: --games must be at least 1 and --jobs at least 0\n");
        context.exitCode = 2;
        return;
    }
    // Greedy is set beforehand, so the chain below only has to let the name "greedy" through and
    // refuse unknown ones.
    moves::Policy policy = moves::Policy::Greedy;
    if (o.policy == "random")
        policy = moves::Policy::Random;
    else if (o.policy == "lookahead")
        policy = moves::Policy::Lookahead;
    else if (o.policy != "greedy") {
        std::fprintf(stderr, "simulate: unknown policy \"%s\" (greedy, random or lookahead)\n",
                     o.policy.c_str());
        context.exitCode = 2;
        return;
    }
    moves::RunOptions run;
    run.policy = policy;
    run.budget = o.budget;
    run.jobs = Threads(o.jobs);
    // Without --shard the defaults in run stay in place. With it, ParseShard guarantees at least 1
    // share, which the division for the progress total relies on.
    if (!o.shard.empty() && !ParseShard(o.shard, run.shard, run.shards)) {
        std::fprintf(stderr, "simulate: --shard %s: give K/N with 1 <= K <= N\n", o.shard.c_str());
        context.exitCode = 2;
        return;
    }
    std::vector<board::LevelRecord> records;
    if (!LoadRecords(o.file, records, "simulate")) {
        context.exitCode = 2;
        return;
    }
    // Narrows the list to the wanted level, so that everything below works the same for one level
    // as for all.
    if (!o.all) {
        std::vector<board::LevelRecord> one;
        for (const board::LevelRecord& r : records)
            if (r.level == o.level) one.push_back(r);
        if (one.empty()) {
            std::fprintf(stderr, "simulate: level %d is not in the catalogue\n", o.level);
            context.exitCode = 2;
            return;
        }
        records = std::move(one);
    }
    if (!PrepareReplayFolder(o.replays, "simulate")) {
        context.exitCode = 2;
        return;
    }
    const bool terminal = isatty(STDERR_FILENO) != 0;
    // Only decides whether a progress bar is worth drawing. For example, 3 levels of 100 games in
    // 2 shards give 150, which is under 200, so none is drawn.
    const long total = static_cast<long>(records.size()) * o.games / run.shards;
    std::function<void(const moves::RunProgress&)> progress;
    const auto started = std::chrono::steady_clock::now();
    if (terminal && total >= 200)
        progress = [started](const moves::RunProgress& p) { DrawProgress(p, started); };
    moves::FaultHandler onFault;
    long faultGames = 0;
    if (!o.replays.empty()) {
        const std::string catalogue = moves::CatalogueVersion(records);
        // Captures locals by reference, so it must not be called after Simulate returns. The
        // message takes the first fault when the game did not stall, so the handler relies on
        // being called only for games that stalled or have a fault.
        onFault = [&](const moves::GameResult& r) {
            ++faultGames;
            const std::string path = WriteFaultReplay(o.replays, r.replay, catalogue, "simulate");
            if (!path.empty())
                std::fprintf(stderr, "simulate: level %d seed %u: %s; replay %s\n", r.replay.level,
                             r.replay.boardSeed, r.stalled ? "stalled" : r.faults.front().c_str(),
                             path.c_str());
        };
    }
    const auto summaries = moves::SimulateLevels(records, o.games, o.seed, run, progress, onFault);
    if (o.shard.empty()) {
        PrintSummaries(summaries);
    } else {
        std::printf(
            "%s\n",
            ShardHeader(o, run.shard, run.shards, moves::CatalogueVersion(records), records).dump().c_str());
        for (const moves::LevelSummary& s : summaries) {
            nlohmann::ordered_json line;
            line["level"] = s.level;
            line["games"] = s.games;
            line["wins"] = s.wins;
            // Sums of whole numbers: exact, so the merged means are the whole run's to the last bit.
            line["movesUsedSum"] = static_cast<long long>(s.movesUsedSum);
            line["movesLeftSum"] = static_cast<long long>(s.movesLeftSum);
            // Always written here, even when 0, because ReadShard requires the field on every
            // level line.
            line["stalls"] = s.stalls;
            std::printf("%s\n", line.dump().c_str());
        }
    }
    // The counter moves only in the fault handler, which exists only with --replays. Without that
    // option the exit code is left alone.
    if (faultGames > 0) context.exitCode = 1;
}

struct MergeOptions {
    std::vector<std::string> files;
};

// One shard's output, read back; false (with a line) when the file is not one.
bool ReadShard(const std::string& path, nlohmann::json& header, std::vector<moves::LevelSummary>& levels) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "simulate merge: %s: cannot be read\n", path.c_str());
        return false;
    }
    std::string text;
    int number = 0;
    try {
        while (std::getline(in, text)) {
            // Blank lines are counted too, so that the number in a message is the line an editor
            // shows.
            ++number;
            if (text.empty()) continue;
            const nlohmann::json line = nlohmann::json::parse(text);
            if (number == 1) {
                if (!line.contains("shardOf") || !line["shardOf"].is_object()) {
                    std::fprintf(stderr, "simulate merge: %s: not the output of simulate --shard\n",
                                 path.c_str());
                    return false;
                }
                header = line["shardOf"];
                continue;
            }
            moves::LevelSummary s;
            // at() throws on a missing field and get() on a wrong type. Both end in the catch
            // below, together with broken JSON, and are reported with file and line.
            s.level = line.at("level").get<int>();
            s.games = line.at("games").get<int>();
            s.wins = line.at("wins").get<int>();
            // Read as a whole number, as the shard wrote it, and then put back into the summary's
            // floating-point sum.
            s.movesUsedSum = static_cast<double>(line.at("movesUsedSum").get<long long>());
            s.movesLeftSum = static_cast<double>(line.at("movesLeftSum").get<long long>());
            s.stalls = line.at("stalls").get<int>();
            // Wins and stalls are each counts of games, so neither may exceed the number played.
            if (s.games < 0 || s.wins < 0 || s.wins > s.games || s.stalls < 0 || s.stalls > s.games) {
                std::fprintf(stderr, "simulate merge: %s:%d: counts out of range\n", path.c_str(), number);
                return false;
            }
            levels.push_back(s);
        }
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "simulate merge: %s:%d: %s\n", path.c_str(), number, e.what());
        return false;
    }
    if (number == 0) {
        std::fprintf(stderr, "simulate merge: %s: empty\n", path.c_str());
        return false;
    }
    return true;
}

void Merge(const MergeOptions& o, tool::ToolContext& context) {
    nlohmann::json run;
    std::vector<moves::LevelSummary> total;
    std::vector<bool> seen;
    for (const std::string& path : o.files) {
        nlohmann::json header;
        std::vector<moves::LevelSummary> levels;
        if (!ReadShard(path, header, levels)) {
            context.exitCode = 2;
            return;
        }
        // What is left without the shard number describes the run, and it must be equal in all
        // files: seed, games, policy, catalogue, number of levels and number of shards.
        nlohmann::json same = header;
        same.erase("shard");
        if (run.is_null()) {
            run = same;
            total = levels;
            // Keeps the first file's level numbers but clears the counts. That file is then added
            // below like any other; without this its games would count twice.
            for (moves::LevelSummary& s : total) s = moves::LevelSummary{s.level};
            seen.assign(static_cast<std::size_t>(std::max(1, run.value("shards", 1))), false);
        } else if (same != run) {
            std::fprintf(stderr, "simulate merge: %s: a shard of another run (%s, not %s)\n", path.c_str(),
                         same.dump().c_str(), run.dump().c_str());
            context.exitCode = 2;
            return;
        }
        const int shard = header.value("shard", 0);
        // The order matters: the range is tested first, so seen is never indexed outside its size.
        // The last test refuses a shard given twice, which would otherwise be added twice.
        if (shard < 1 || shard > static_cast<int>(seen.size()) || seen[static_cast<std::size_t>(shard - 1)]) {
            std::fprintf(stderr, "simulate merge: %s: shard %d is out of range or given twice\n",
                         path.c_str(), shard);
            context.exitCode = 2;
            return;
        }
        seen[static_cast<std::size_t>(shard - 1)] = true;
        // The lists are compared by position, and a difference in length ends the test before any
        // element is read.
        bool sameLevels = levels.size() == total.size();
        for (std::size_t i = 0; sameLevels && i < levels.size(); ++i)
            sameLevels = levels[i].level == total[i].level;
        if (!sameLevels) {
            std::fprintf(stderr, "simulate merge: %s: its levels differ from the first shard's\n",
                         path.c_str());
            context.exitCode = 2;
            return;
        }
        moves::AddSummaries(total, levels);
    }
    std::string missing;
    // Lists the gaps counted from 1: with shards 1 and 3 of 4 given, the message says "2, 4 of 4".
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) missing += (missing.empty() ? "" : ", ") + std::to_string(i + 1);
    if (!missing.empty()) {
        std::fprintf(stderr, "simulate merge: shards missing: %s of %zu\n", missing.c_str(), seen.size());
        context.exitCode = 2;
        return;
    }
    PrintSummaries(total);
}

struct FuzzOptions {
    double seconds = 10;
    unsigned seed = 1;
    int jobs = 1;
    std::string replays;
};

void Fuzz(const FuzzOptions& o, tool::ToolContext& context) {
    const std::vector<board::LevelRecord>& records = board::BuiltInCatalogue();
    if (records.empty() || o.jobs < 0 || o.seconds < 0) {
        std::fprintf(stderr, "fuzz: no catalogue, or a bad --jobs / --seconds\n");
        context.exitCode = 2;
        return;
    }
    if (!PrepareReplayFolder(o.replays, "fuzz")) {
        context.exitCode = 2;
        return;
    }
    const std::string catalogue = moves::CatalogueVersion(records);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.seconds);
    std::atomic<long> next{0};
    std::atomic<long> games{0};
    std::atomic<long> faultGames{0};
    std::mutex out;
    auto worker = [&] {
        // The time is tested only between games. A game that has begun is played to its end, so a
        // run can last a little longer than asked, and with 0 seconds no game is played.
        while (std::chrono::steady_clock::now() < until) {
            // All workers draw from this one counter, so no two play the same game. Level and seed
            // follow from k alone, whichever thread gets it.
            const long k = next.fetch_add(1);
            // Walks through the levels in turn. With 100 levels, k = 250 is the record at index
            // 50, in round 2, and the round goes into the seed so that each pass plays new games.
            const board::LevelRecord& record = records[static_cast<std::size_t>(k) % records.size()];
            moves::GameOptions options;
            options.policy = moves::Policy::Random;
            options.seed = moves::GameSeed(o.seed, record.level,
                                           static_cast<int>(k / static_cast<long>(records.size())));
            options.checkInvariants = true;
            options.record = !o.replays.empty();
            const moves::GameResult r = moves::PlayGame(record, options);
            games.fetch_add(1);
            if (r.faults.empty() && !r.stalled) continue;
            faultGames.fetch_add(1);
            // Held to the end of the loop body, so that the lines of one faulty game stay together
            // and the replays are written one at a time.
            std::lock_guard<std::mutex> lock(out);
            std::printf("level %d seed %u:%s\n", record.level, options.seed, r.stalled ? " stalled" : "");
            for (const std::string& f : r.faults) std::printf("  %s\n", f.c_str());
            if (options.record) {
                const std::string path = WriteFaultReplay(o.replays, r.replay, catalogue, "fuzz");
                if (!path.empty()) std::printf("  replay %s\n", path.c_str());
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: with --jobs 4, three threads are started
    // here and the fourth worker is the call below.
    for (int t = 1; t < Threads(o.jobs); ++t) pool.emplace_back(worker);
    worker();
    // The workers use this function's locals by reference, so all must have ended before the
    // totals are read and the function returns.
    for (std::thread& t : pool) t.join();
    std::printf("fuzz: %ld games over %zu levels, %ld with faults\n", games.load(), records.size(),
                faultGames.load());
    if (faultGames.load() > 0) context.exitCode = 1;
}

struct ReplayOptions {
    std::string path;
    bool show = false;
    std::string file;
};

// A negative index means the board before the first input; from 0 on it is the input just played.
void ShowBoard(const moves::Replay& replay, int index, const board::Board& b) {
    const std::string what = index < 0
                                 ? std::string("level start, settled")
                                 : "after " + moves::DescribeInput(replay, static_cast<std::size_t>(index));
    std::string goals;
    for (int c : b.GoalCounts) goals += " " + std::to_string(c);
    std::printf("# %s: %d moves left, goals%s, board %s\n%s\n", what.c_str(), b.movesLeft, goals.c_str(),
                moves::BoardHash(b).c_str(), board::FormatBoardText(b).c_str());
}

void Replay(const ReplayOptions& o, tool::ToolContext& context) {
    std::vector<board::LevelRecord> records;
    if (!LoadRecords(o.file, records, "replay")) {
        context.exitCode = 2;
        return;
    }
    const moves::ReplayRead read = moves::ReadReplayFile(o.path, records);
    if (!read.replay) {
        std::fprintf(stderr, "replay: %s\n", read.error.c_str());
        context.exitCode = 2;
        return;
    }
    // Refers into read, which must stay alive as long as replay and the show callback are used.
    const moves::Replay& replay = *read.replay;
    std::function<void(int, const board::Board&)> show;
    // Stays empty without --show, and CheckReplay is then given no function to call.
    if (o.show) show = [&replay](int index, const board::Board& b) { ShowBoard(replay, index, b); };
    const moves::ReplayCheck check = moves::CheckReplay(replay, records, show);
    for (const std::string& f : check.faults) std::printf("replay: fault: %s\n", f.c_str());
    std::printf("replay: level %d: %s\n", replay.level, check.message.c_str());
    if (!check.matched || !check.faults.empty()) context.exitCode = 1;
}

// Its constructor puts the function into the command table at program start, and the function runs
// later, when the commands are attached. It returns before the command line is parsed, so the
// options live in shared pointers that the callbacks hold. The context is held by reference and
// must outlive the parsing.
tool::ToolCommandRegistrar registrar([](CLI::App& root, tool::ToolContext& context) {
    auto simulate = std::make_shared<SimulateOptions>();
    CLI::App* s = root.add_subcommand("simulate", "Play whole levels with a bot; one JSON line per level");
    // A transform and not a mere check, because WholeNumber rewrites the text: "007" reaches the
    // conversion as "7".
    s->add_option("--level", simulate->level, "Level to play")->transform(tool::WholeNumber(1, kMaxLevel));
    s->add_flag("--all", simulate->all, "Play every catalogue level");
    s->add_option("--games", simulate->games, "Games per level")
        ->capture_default_str()
        ->transform(tool::WholeNumber(1, 10'000'000));
    s->add_option("--seed", simulate->seed, "Seed of the run")
        ->capture_default_str()
        ->transform(tool::WholeNumber(0, kMaxSeed));
    s->add_option("--policy", simulate->policy, "greedy, random or lookahead")->capture_default_str();
    s->add_option("--budget", simulate->budget, "Lookahead: play-outs per move")
        ->capture_default_str()
        ->transform(tool::WholeNumber(1, 100'000));
    s->add_option("--shard", simulate->shard,
                  "Play only shard K of N (K/N); the output is merged by simulate merge");
    s->add_option("--jobs", simulate->jobs, JobsHelp())->capture_default_str()->transform(tool::Jobs());
    s->add_option("--file", simulate->file, "A catalogue data file instead of the built-in one");
    s->add_option("--replays", simulate->replays,
                  "Check every game and write a replay of each faulty one here");
    auto merge = std::make_shared<MergeOptions>();
    CLI::App* m =
        s->add_subcommand("merge", "Join the outputs of all shards of one run into the run's output");
    m->add_option("FILE", merge->files, "The shards' outputs")->required();
    m->callback([merge, &context] { Merge(*merge, context); });
    // CLI11 also runs the callback of simulate when its subcommand merge was given. Without this
    // test, a merge would go on into Simulate and end with exit code 2 for lack of --level or
    // --all.
    s->callback([simulate, m, &context] {
        if (!m->parsed()) Simulate(*simulate, context);
    });

    auto fuzz = std::make_shared<FuzzOptions>();
    CLI::App* f =
        root.add_subcommand("fuzz", "Random taps over every level, checking the board after each move");
    // Fractions are accepted, and the upper bound is 604800 seconds, one week.
    f->add_option("--seconds", fuzz->seconds, "How long to run")
        ->capture_default_str()
        ->transform(tool::RealNumber(0, 7 * 24 * 3600));
    f->add_option("--seed", fuzz->seed, "Seed of the run")
        ->capture_default_str()
        ->transform(tool::WholeNumber(0, kMaxSeed));
    f->add_option("--jobs", fuzz->jobs, JobsHelp())->capture_default_str()->transform(tool::Jobs());
    f->add_option("--replays", fuzz->replays, "Write a replay of every faulty game here");
    f->callback([fuzz, &context] { Fuzz(*fuzz, context); });

    auto replay = std::make_shared<ReplayOptions>();
    CLI::App* r = root.add_subcommand(
        "replay", "Play a replay from the rules alone and check that it ends as recorded");
    r->add_option("FILE", replay->path, "The replay file")->required();
    r->add_flag("--show", replay->show, "Print the board after every input (board text format)");
    r->add_option("--file", replay->file, "A catalogue data file instead of the built-in one");
    r->callback([replay, &context] { Replay(*replay, context); });
});

}  // namespace
