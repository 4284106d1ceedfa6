// Every test starts from the program's start-up state, with a fresh recording host, in a
// scratch folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/program_state.h"
#include "support/recording_host.h"

namespace {
std::unique_ptr<RecordingHost> currentHost;
std::filesystem::path startFolder;

class CleanStateListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        ResetProgramState();
        currentHost = std::make_unique<RecordingHost>();
        SetHost(currentHost.get());
    }
    void OnTestEnd(const testing::TestInfo&) override {
        std::error_code ec;
        std::filesystem::current_path(startFolder, ec);
        SetHost(nullptr);
        currentHost.reset();
    }
};
}  // namespace

RecordingHost& TestHost() {
    return *currentHost;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    startFolder = std::filesystem::current_path();
    testing::UnitTest::GetInstance()->listeners().Append(new CleanStateListener);
    return RUN_ALL_TESTS();
}
