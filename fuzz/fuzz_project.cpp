// Project files (the text layout and the older binary one) through LoadProject.
#include <filesystem>

#include "fuzz_support.h"
#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputScope scope;
    WriteInputFile("fuzz.kpj", AsBytes(data, size));
    LoadProject((std::filesystem::current_path() / "fuzz.kpj").string());
    return 0;
}
