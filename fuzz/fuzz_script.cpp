// Script text through RunScript, statements separated by ";" as the command line gives them.
// The same bytes are also the file fuzz.spt, for include and do to reach.
#include "fuzz_support.h"
#include "script/script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScope scope;
    WriteInputFile("fuzz.spt", AsBytes(data, size));
    RunScript(nullptr, std::nullopt, AsBytes(data, size));
    return 0;
}
