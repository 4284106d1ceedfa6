// Every test starts from the program's start-up state, with a fresh recording host, in a
// scratch folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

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
    // A folder of this process's own to start each test in: what a test writes into the current
    // folder (a write set's journal among them) never meets another test process's files.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessellatrix-tests-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return 2;
    }
    startFolder = pattern;
    std::filesystem::current_path(startFolder);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanStateListener);
    const int failed = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(startFolder, ec);
    return failed;
}
