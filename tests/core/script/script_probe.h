// A statement for tests: "probe <arguments>" and "probe.call <arguments>" record the argument
// text and the statement's index, so a test sees exactly what the reader handed on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProbeCall {
    std::string arguments;
    int32_t index = 0;
    bool operator==(const ProbeCall&) const = default;
};

// The calls since the last ClearProbe (each test starts with none).
std::vector<ProbeCall>& ProbeCalls();
void ClearProbe();
// Only the argument texts.
std::vector<std::string> ProbeArguments();
