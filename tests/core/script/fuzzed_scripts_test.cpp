// Scripts found by fuzzing RunScript that once crashed or hung; each must end, and the sanitizer
// build must stay silent. The text is also the file fuzz.spt, as the fuzzer gave it.
#include <gtest/gtest.h>

#include <string>

#include "script/script_runner.h"
#include "script/script_state.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
struct FuzzedScript {
    const char* what;
    std::string text;
};

const FuzzedScript kScripts[] = {
    {"file that includes itself twice (ran 2^64 nested scripts)",
     "include \"fuzz.spt\"\ninclude \"fuzz.spt\"\n"},
};
}  // namespace

TEST(FuzzedScripts, EndWithoutFaults) {
    ScratchFolder folder;
    folder.Enter();
    for (const FuzzedScript& c : kScripts) {
        folder.Write("fuzz.spt", c.text);
        TestHost().boxes.clear();
        RunScript(nullptr, std::nullopt, c.text);
        EXPECT_EQ(ScriptState.nestingDepth, 0) << c.what;
    }
}

TEST(FuzzedScripts, NestedRunsOfOneScriptAreBounded) {
    ScratchFolder folder;
    folder.Enter();
    folder.Write("twice.spt", "include \"twice.spt\"\ninclude \"twice.spt\"\n");
    EXPECT_EQ(RunScriptFile("twice.spt", std::nullopt), 1);
    EXPECT_EQ(ScriptState.nestedRuns, kMaxNestedRuns);
    // The next outermost run starts with a fresh budget.
    RunScript(nullptr, std::nullopt, "include \"twice.spt\"");
    EXPECT_EQ(ScriptState.nestedRuns, kMaxNestedRuns);
    ASSERT_FALSE(TestHost().boxes.empty());
    EXPECT_EQ(TestHost().boxes.back().text, "Unable to include the specified file: twice.spt");
}
