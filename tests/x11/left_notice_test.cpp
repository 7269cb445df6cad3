// Notices left at the session's end, as the next start finds them.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/posix/left_notice.h"
#include "temp_folder.h"

namespace kestrune::posix {
namespace {

using LeftNotices = testing::InTempFolder;

TEST_F(LeftNotices, KeptInAFileOnlyTheOwnerReadsAndShownOnceInTheOrderLeft) {
    // LeftNoticesPath puts the notice file in a kestrune folder under the given state folder, as
    // the next expectation spells out.
    const std::string path = LeftNoticesPath(In("state"));
    EXPECT_EQ(path, In("state/kestrune/unshown-notices"));
    // Taking from a path where nothing was ever left gives the empty string, not an error.
    EXPECT_EQ(TakeLeftNotices(path), "");  // none left: nothing to show
    ASSERT_TRUE(LeaveNotice(path, "These settings could not be saved."));
    ASSERT_TRUE(LeaveNotice(path, "A second one."));
    // Both the file and the folder LeaveNotice had to make are owner-only: 0600 for the file, 0700
    // for the folder.
    EXPECT_EQ(testing::ModeOf(path), 0600u);
    EXPECT_EQ(testing::ModeOf(In("state/kestrune")), 0700u);
    // Notices come back in the order they were left, separated by one blank line, with no newline
    // after the last one.
    EXPECT_EQ(TakeLeftNotices(path), "These settings could not be saved.\n\nA second one.");
    EXPECT_EQ(TakeLeftNotices(path), "");  // shown once
}

TEST_F(LeftNotices, WhatCannotBeKeptOrReadIsSaidAndLosesNothing) {
    // Each unreadable place is built, tried, then reopened so that stat can see it and the temp
    // folder can be cleaned up.
    for (const auto& place : testing::UnreadablePlaces()) {
        SCOPED_TRACE(place.what);
        const std::string folder = In(std::string("s-") + place.what);
        const std::string path = LeftNoticesPath(folder);
        testing::MakeFolder(folder);
        place.make(folder + "/kestrune", path, "left before");
        EXPECT_FALSE(LeaveNotice(path, "new"));
        EXPECT_EQ(TakeLeftNotices(path), "");
        place.reopen(folder + "/kestrune", path);
        struct stat what {};
        ASSERT_EQ(::stat(path.c_str(), &what), 0) << "removed";
        // Only a place that left a regular file can be checked for its earlier bytes.
        if (S_ISREG(what.st_mode)) {
            EXPECT_EQ(testing::FileBytes(path), std::optional<std::string>("left before"));
        }
    }
    // A file grown past its bound takes no more, and keeps what it has.
    const std::string path = LeftNoticesPath(In("full"));
    // This notice is 16 * 1024 - 10 = 16374 bytes, so the 26-byte notice after it would take the
    // file past 16384.
    ASSERT_TRUE(LeaveNotice(path, std::string(std::size_t{16} * 1024 - 10, 'x')));
    EXPECT_FALSE(LeaveNotice(path, "one more that does not fit"));
    // Only the first notice comes back, so the refused one added nothing to the file.
    EXPECT_EQ(TakeLeftNotices(path).size(), std::size_t{16} * 1024 - 10);
}

}  // namespace
}  // namespace kestrune::posix
