/*
 * Registers the probe statements and keeps their calls in one list, which a test listener empties
 * before each test.
 */
#include "script_probe.h"

#include <gtest/gtest.h>

#include "script/script_identifiers.h"
#include "script/script_state.h"

namespace {
void Record(const char* arguments) {
    // The index is the written one less 1, so probe[0] records -1.
    ProbeCalls().push_back({arguments, ScriptState.currentIndex});
}

ScriptObject probeObject{"probe", {HandlerProperty("call", Record)}};

const ScriptRegistration kProbe({
    HandlerProperty("probe", Record),
    ObjectProperty("probeobject", &probeObject),
});

class ClearProbeEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ClearProbe(); }
};

// Runs before main. The listener is not deleted here because googletest owns it once it is
// appended.
const bool kListening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClearProbeEachTest);
    return true;
}();
}  // namespace

std::vector<ProbeCall>& ProbeCalls() {
    // Made on first use, so it exists whichever file's static objects are built first.
    static std::vector<ProbeCall> calls;
    return calls;
}

void ClearProbe() {
    ProbeCalls().clear();
}

std::vector<std::string> ProbeArguments() {
    std::vector<std::string> arguments;
    for (const ProbeCall& call : ProbeCalls()) {
        arguments.push_back(call.arguments);
    }
    return arguments;
}
