// Which boxes the batch modes count as errors: the error icon, and the two error titles whatever
// the icon, as the helpers that show them use them.
#include "base/host.h"

#include <gtest/gtest.h>

#include "script/script_runner.h"
#include "support/recording_host.h"

TEST(Host, ErrorBoxesAreCountedByIconOrTitle) {
    struct Case {
        const char* title;
        MsgIcon icon;
        bool counted;
    } cases[] = {
        {"Debuging", MsgIcon::None, true},
        {"Erreur d'ex\xE9"
         "cution du script",
         MsgIcon::None, true},
        {"Anything", MsgIcon::Error, true},
        {"Warning", MsgIcon::Warning, false},
        {"debuging", MsgIcon::None, false},
        {"Erreur d'ex\xC3\xA9"
         "cution du script",
         MsgIcon::Information, false},  // the UTF-8 spelling is not the engine's title
    };
    for (const Case& c : cases) {
        ClearErrorBoxCount();
        ShowMessageBox(c.title, "text", MsgButtons::Ok, c.icon);
        EXPECT_EQ(ErrorBoxCount(), c.counted ? 1 : 0) << c.title;
    }
}

TEST(Host, TheDebugingAndScriptErrorHelpersShowCountedBoxes) {
    ClearErrorBoxCount();
    DebugBox("internal");
    ShowScriptError("statement");
    EXPECT_EQ(ErrorBoxCount(), 2);
    EXPECT_EQ(TestHost().BoxLines(), (std::vector<std::string>{
                                         "Debuging: internal",
                                         "Erreur d'ex\xE9"
                                         "cution du script: statement",
                                     }));
}

// Within QuietBoxes nothing is shown or counted and each box takes its default button; boxes
// show again once the scope ends.
TEST(Host, QuietBoxesAnswerWithTheDefaultButtonAndShowNothing) {
    ClearErrorBoxCount();
    {
        QuietBoxes quiet;
        DebugBox("internal");
        EXPECT_EQ(ShowMessageBox("Question", "text", MsgButtons::YesNo, MsgIcon::Question, 1),
                  MsgAnswer::No);
        EXPECT_EQ(ShowMessageBox("Error", "text", MsgButtons::OkCancel, MsgIcon::Error),
                  MsgAnswer::Ok);
    }
    EXPECT_EQ(ErrorBoxCount(), 0);
    EXPECT_TRUE(TestHost().boxes.empty());
    DebugBox("shown");
    EXPECT_EQ(ErrorBoxCount(), 1);
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{"Debuging: shown"});
}
