/*
 * Checks the shuffling of separated text by its set of possible results, and a callback object by
 * calling it through Qt's meta-object system and while empty.
 */
#include "quick/support/Utils.h"
#include "quick/support/QCallback.h"

#include <gmock/gmock.h>

#include <set>

namespace qv::quick::support {
namespace {

TEST(ShuffleAndSanitizeSegments, TidiesTheSegmentsAndReachesEveryOrder) {
    std::set<std::string> results;
    // Three segments have six orders, so 500 random runs practically cannot miss one. The set
    // sorts them, hence the order of the list below.
    for (int run = 0; run < 500; ++run) {
        results.insert(Utils::shuffleAndSanitizeSegments(" a ,, b  c ,\td ", u',').toStdString());
    }
    EXPECT_THAT(results,
                testing::ElementsAre("a, b c, d", "a, d, b c", "b c, a, d", "b c, d, a", "d, a, b c", "d, b c, a"));
    EXPECT_EQ(Utils::shuffleAndSanitizeSegments(" one  name ", u';'), "one name");
    EXPECT_EQ(Utils::shuffleAndSanitizeSegments("", u','), "");
}

TEST(Callback, IsInvokableByNameAndThrowsWhenEmpty) {
    int calls = 0;
    QCallback callback([&] { ++calls; });
    QMetaObject::invokeMethod(&callback, "call");
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(QCallback().call(), std::bad_function_call);
}

} // namespace
} // namespace qv::quick::support
