/*
 * Measures a plug-in by playing noise through real instances of it and reading processor time, not
 * elapsed time. Each measurement creates its own players, which set their parameters, start
 * processing and then count their blocks, so equal block numbers in two players get equal input.
 * Playing is timed on the calling thread's clock; creating an instance and handling its state are
 * timed on the clock of the whole process, which includes threads that the plug-in starts. Results
 * are medians, so that a few disturbed readings do not move them.
 */
#include "Measures.h"

#include "support/Signals.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <list>
#include <stdexcept>

namespace QV::TEST {
namespace {

// The division drops a remainder; 48000 frames a second in blocks of 128, for instance, would give
// 375.
constexpr std::size_t blocksPerSecond = static_cast<std::size_t>(sampleRate) / blockFrames;
constexpr double blockNs = blockFrames * 1e9 / sampleRate;
constexpr double nsPerMs = 1e6;

/// Long enough for a switch to fade out, land and fade in.
constexpr std::size_t blocksPerSwitch = blocksPerSecond / 4;

template <typename Work>
double nanosecondsOf(clockid_t clock, Work work) {
    timespec start{}, end{};
    clock_gettime(clock, &start);
    work();
    clock_gettime(clock, &end);
    // The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s is 1e9 - 0.8e9 =
    // 0.2e9.
    return static_cast<double>(end.tv_sec - start.tv_sec) * 1e9 + static_cast<double>(end.tv_nsec - start.tv_nsec);
}

double residentMiB() {
    std::size_t mappedPages = 0, residentPages = 0;
    // The file counts in pages, and the total size stands before the resident one, so it has to be
    // read first. With pages of 4096 bytes, 25600 of them are 100 MiB.
    std::ifstream("/proc/self/statm") >> mappedPages >> residentPages;
    return static_cast<double>(residentPages * sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Takes a copy because sorting reorders it. The list must not be empty; with an even count the
// upper of the two middle values is taken.
double medianOf(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// An instance that is ready to play.
class Player : public HOST::Instance {
public:
    explicit Player(const Subject& subject) : Instance(subject.entry) {
        if (record().inputCount != 2 || record().outputCount != 2)
            throw std::runtime_error("The plug-in has not two inputs and two outputs");
        // Set before processing starts, so the first block already plays with them and no change
        // of settings falls into it.
        apply(subject.settings);
        resume(sampleRate, blockFrames);
    }

    void apply(const Settings& settings) const {
        for (const auto& [parameter, value] : settings) {
            const auto* name = std::get_if<std::string>(&parameter);
            setParameter(name ? parameterIndex(*name) : std::get<std::int32_t>(parameter), value);
        }
    }

    /// Answers the time that it took.
    double play(std::size_t blocks) {
        // Shared by all players and created on the first call, before the clock starts. Different
        // seeds keep the two channels from being equal.
        static std::array input{noise(blocksPerSecond * blockFrames, 1, 0.25f),
                                noise(blocksPerSecond * blockFrames, 2, 0.25f)};
        return nanosecondsOf(CLOCK_THREAD_CPUTIME_ID, [&] {
            for (std::size_t i = 0; i < blocks; ++i) {
                // The remainder is taken before the multiplication, so the noise starts over after
                // its last whole block. The counter lives on between calls, so playing one block
                // at a time gives the same input as playing many at once.
                const std::size_t start = played_++ % blocksPerSecond * blockFrames;
                process(std::array{&input[0][start], &input[1][start]}, std::array{left_.data(), right_.data()},
                        blockFrames);
            }
        });
    }

    /// Answers the time of each block.
    std::vector<double> playThrough(const std::vector<Settings>& switches) {
        // Gets one stretch for the initial settings, one per switch and one after the restart: 28
        // switches make 30 stretches. Applying the settings is not timed, only the blocks that
        // follow.
        std::vector<double> times;
        const auto playOn = [&] {
            for (std::size_t i = 0; i < blocksPerSwitch; ++i)
                times.push_back(play(1));
        };

        playOn();
        for (const Settings& settings : switches) {
            apply(settings);
            playOn();
        }
        // Not every host announces that it starts processing, and then the first block has that work too.
        suspend();
        dispatch(HOST::Opcode::SetResumed, 0, 1);
        playOn();
        return times;
    }

private:
    std::array<float, blockFrames> left_{}, right_{};
    std::size_t played_ = 0;
};

} // namespace

FrameCost measureFrameCost(const Subject& subject, const Subject& yardstick) {
    constexpr std::size_t turns = 301;
    constexpr std::size_t blocksPerTurn = 64;
    constexpr std::size_t settlingBlocks = 3 * blocksPerSecond;

    // Both instances exist at the same time and take turns, so a change in the machine's speed
    // hits neighbouring turns of both.
    Player measured(subject), reference(yardstick);
    measured.play(settlingBlocks);
    reference.play(settlingBlocks);

    std::vector<double> times, yardstickTimes, ratios;
    for (std::size_t turn = 0; turn < turns; ++turn) {
        times.push_back(measured.play(blocksPerTurn) / (blocksPerTurn * blockFrames));
        yardstickTimes.push_back(reference.play(blocksPerTurn) / (blocksPerTurn * blockFrames));
        // Divided turn by turn, so a slow phase that covers both cancels out. The median of these
        // ratios need not equal the ratio of the two medians.
        ratios.push_back(times.back() / yardstickTimes.back());
    }
    return {medianOf(times), medianOf(yardstickTimes), medianOf(ratios)};
}

InstanceCost measureFurtherInstance(const Subject& subject, const std::vector<Settings>& switches) {
    constexpr int furtherInstances = 9;
    // Resident memory counts only pages that have been touched, so a delay line has to be written
    // before it shows.
    constexpr std::size_t blocksToFillTheLines = 6 * blocksPerSecond;

    // A list never moves its elements, and none is removed, so no instance takes over memory that
    // an earlier one gave back.
    std::list<Player> players;
    std::vector<double> times, sizes;
    for (int i = 0; i <= furtherInstances; ++i) {
        const double before = residentMiB();
        // Covers loading the settings and starting processing too, as the player's constructor
        // does both.
        const double ns = nanosecondsOf(CLOCK_PROCESS_CPUTIME_ID, [&] { players.emplace_back(subject); });
        players.back().play(blocksToFillTheLines);
        players.back().playThrough(switches);
        // The first instance also pays for what the process needs only once, such as loading the
        // library's pages. It is created and played but not counted, which leaves nine readings.
        if (i == 0) continue;
        times.push_back(ns / nsPerMs);
        sizes.push_back(residentMiB() - before);
    }
    return {medianOf(times), medianOf(sizes)};
}

double measureSlowestBlock(const Subject& subject, const std::vector<Settings>& switches) {
    constexpr int repeats = 5;

    // What the plug-in does recurs in the same block of each repeat; an interruption does not. All instances stay, so
    // that none inherits memory that another has touched.
    std::list<Player> players;
    std::vector<std::vector<double>> runs;
    for (int i = 0; i < repeats; ++i)
        runs.push_back(players.emplace_back(subject).playThrough(switches));

    double slowest = 0;
    // Takes the median across the repeats for each block and only then the maximum. Times of 1.0,
    // 1.1, 9.0, 1.0 and 1.2 for one block count as 1.1, but a peak that recurs in three of the
    // five stays.
    for (std::size_t block = 0; block < runs.front().size(); ++block) {
        std::vector<double> times;
        for (const auto& run : runs)
            times.push_back(run[block]);
        slowest = std::max(slowest, medianOf(times));
    }
    // As a share of the time that a block lasts: 0.5 means that the slowest block used half of it.
    return slowest / blockNs;
}

double measureSaveAndLoadMs(const Subject& subject) {
    const Player player(subject);
    // Round brackets make 21 elements; braces would make a single one with the value 21.
    std::vector<double> times(21);
    // Each round saves the state and loads that same state back, so the settings are the same for
    // the next one.
    for (double& time : times)
        time = nanosecondsOf(CLOCK_PROCESS_CPUTIME_ID, [&] { player.setChunk(player.chunk()); }) / nsPerMs;
    return medianOf(times);
}

} // namespace QV::TEST
