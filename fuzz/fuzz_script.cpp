// Script text through RunScript, statements separated by ";" as the command line gives them.
#include "fuzz_support.h"
#include "script/script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScope scope;
    RunScript(nullptr, std::nullopt, AsBytes(data, size));
    return 0;
}
