/*
 * Checks that a transcript keeps the boxes and notices shown during its lifetime, in order, and
 * that ShowAgain sends them to the host once more.
 */
#include "base/host_transcript.h"

#include <gtest/gtest.h>

#include "support/recording_host.h"

TEST(HostTranscript, NotesWhatWasShownAndShowsItAgain) {
    std::vector<ShownItem> items;
    {
        HostTranscript transcript;
        ShowMessageBox("Warning", "first", MsgButtons::Ok, MsgIcon::Warning);
        ShowNotice("a notice");
        {
            QuietBoxes quiet;
            ShowMessageBox("Error", "not shown", MsgButtons::Ok, MsgIcon::Error);
        }
        // Copied out before the block ends the transcript. The quieted box never reached the host,
        // so it is not among the items.
        items = transcript.items();
    }
    ShowNotice("after");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].box.text, "first");
    EXPECT_TRUE(items[1].notice);

    TestHost().boxes.clear();
    TestHost().notices.clear();
    ClearErrorBoxCount();
    ShowAgain(items);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{"Warning: first"});
    EXPECT_EQ(TestHost().notices, std::vector<std::string>{"a notice"});
}
