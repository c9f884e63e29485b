/*
 * Checks the library's version values, the names its exceptions report, that it is attached before
 * the tests run, and the life of its per-thread cells. The thread checks compare the live cell
 * count with a starting value, since other threads may already hold cells.
 */
#include <varnel/foundation/exceptions.h>
#include <varnel/foundation/startup.h>
#include <varnel/foundation/thread_state.h>
#include <varnel/foundation/version.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace varnel {
namespace {

TEST(Varnel, VersionValues) {
    EXPECT_EQ(Varnel::VersionNumber(), 0x02010003u);
    EXPECT_STREQ(Varnel::VersionString(), "Version 2.1d3, 11/18/98");
    // The argument is a small number of its own kind, not the packed version: 6 is accepted while
    // the value of VersionNumber itself is refused.
    EXPECT_TRUE(Varnel::VersionIsCompatible(6));
    EXPECT_FALSE(Varnel::VersionIsCompatible(0x02010003u));
    EXPECT_FALSE(Varnel::VersionIsCompatible(5));
}

TEST(Exceptions, WhatIsTheClassWhereverCaught) {
    try {
        throw ky_out_of_range();
    } catch (const ky_exception& e) {
        EXPECT_STREQ(e.what(), "ky_out_of_range");
    }
    try {
        throw ky_out_of_range();
    } catch (const ky_logic_error& e) {
        EXPECT_STREQ(e.what(), "ky_out_of_range");
    }
    EXPECT_STREQ(ky_exception().what(), "ky_exception");
    EXPECT_STREQ(ky_logic_error().what(), "ky_logic_error");
    EXPECT_STREQ(VarnelException().what(), "unknown Varnel exception");
}

TEST(Startup, LibraryIsAttachedBeforeMain) {
    EXPECT_TRUE(detail::LibraryAttached());
}

TEST(ThreadState, CellsAreMadeOnDemandAndFreedWithTheirThread) {
    const int32_t before = detail::LiveThreadTokenCells();
    // Looking for an existing cell must not create one, so this thread leaves the count as it was.
    std::thread idle([] { EXPECT_EQ(detail::ExistingThreadTokenCell(), nullptr); });
    idle.join();
    EXPECT_EQ(detail::LiveThreadTokenCells(), before);

    std::thread user([before] {
        ky_wchar** cell = detail::ThreadTokenCell();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(*cell, nullptr);
        EXPECT_EQ(detail::ThreadTokenCell(), cell);
        EXPECT_EQ(detail::LiveThreadTokenCells(), before + 1);
    });
    // The count may be compared only after the join, because the cell is released as its thread
    // ends.
    user.join();
    EXPECT_EQ(detail::LiveThreadTokenCells(), before);
}

}  // namespace
}  // namespace varnel
