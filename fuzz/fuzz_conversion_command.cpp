// Conversion commands through RunConversionCommand, with a small picture hero.png at hand.
#include <string>

#include "convert/conversion_command.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string png = SamplePng();
    InputScope scope;
    WriteInputFile("hero.png", png);
    RunConversionCommand(std::string(AsBytes(data, size)));
    return 0;
}
