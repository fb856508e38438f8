/*
 * Checks the printed form of a UUID and that those drawn on several threads at once are random
 * ones without a repeat.
 */
#include "gp/values/Uuid.h"

#include <gmock/gmock.h>

#include <future>
#include <set>

namespace QV::GP {
namespace {

TEST(Uuid, PrintsItsBytesInOrder) {
    EXPECT_EQ(uuidToString({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xFF}}),
              "00010203-0405-0607-0809-0a0b0c0d0eff");
}

TEST(Uuid, IsRandomAndDistinctOnEveryThread) {
    constexpr std::size_t perThread = 2000;
    std::vector<std::future<std::set<Uuid>>> threads;
    // Two threads share one generator and so compete for it, while the third uses the other
    // function.
    for (const auto generate : {sharedRandomGenerator, sharedRandomGenerator, generateRandomUuid}) {
        threads.push_back(std::async(std::launch::async, [generate] {
            std::set<Uuid> drawn;
            for (std::size_t i = 0; i < perThread; ++i)
                drawn.insert(generate());
            return drawn;
        }));
    }
    std::set<Uuid> all;
    for (auto& thread : threads)
        all.merge(thread.get());
    // A set drops duplicates, so it reaches 6000 only if no UUID was drawn twice, on one thread or
    // across them.
    EXPECT_EQ(all.size(), threads.size() * perThread);
    // A random UUID carries version 4 in the upper half of byte 6 and the bits 10 at the top of
    // byte 8.
    for (const Uuid& uuid : all)
        ASSERT_TRUE(uuid.bytes[6] >> 4 == 4 && uuid.bytes[8] >> 6 == 2) << uuidToString(uuid);
}

} // namespace
} // namespace QV::GP
