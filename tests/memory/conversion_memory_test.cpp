// A conversion that runs out of memory, wherever that happens: each allocation of the run is
// made to fail in turn. The run either completes with the whole new set of files, or fails
// with the old set left byte for byte, no temporary file behind, and a message that says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "base/app_state.h"
#include "convert/conversion_command.h"
#include "core/convert/conversion_test_files.h"
#include "failing_allocator.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"
#include "support/small_disk.h"

namespace {
using FileSet = std::map<std::string, std::string>;

FileSet Read(const ScratchFolder& folder, const std::vector<std::string>& names) {
    FileSet set;
    for (const std::string& name : names) {
        set[name] = std::filesystem::exists(folder / name) ? folder.Read(name) : "(missing)";
    }
    return set;
}

void Restore(const ScratchFolder& folder, const FileSet& set) {
    for (const auto& [name, bytes] : set) {
        folder.Write(name, bytes);
    }
}

uint32_t Gradient(int x, int y) {
    return Rgb(x * 4, y * 4, 40);
}
uint32_t Stripes(int x, int y) {
    return Rgb((x / 2) * 40 % 256, y * 9 % 256, (x + y) * 5 % 256);
}

// Allocations below this size are left alone: the standard library's directory iteration, which
// resolving a path uses, ends the program when one of its small allocations fails.
constexpr std::size_t kSmallest = 128;

struct Case {
    const char* command;
    std::vector<std::string> files;
};

TEST(ConversionOutOfMemory, EveryFailedAllocationLeavesTheOldSetOrWritesTheWholeNewOne) {
    const Case cases[] = {
        {"tset src=pic", {"pic.map.c", "pic.til.c", "pic.pal.c"}},
        {"bmp src=pic", {"pic.bmp.c", "pic.pal.c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ScratchFolder folder;
        folder.Enter();
        App.batchMode = true;  // where a failure's reason is shown
        WritePng("pic.png", 64, 64, Gradient);
        ASSERT_TRUE(RunConversionCommand(c.command));
        const FileSet oldSet = Read(folder, c.files);
        WritePng("pic.png", 64, 64, Stripes);
        ASSERT_TRUE(RunConversionCommand(c.command));
        const FileSet newSet = Read(folder, c.files);
        ASSERT_NE(newSet, oldSet);

        std::set<std::string> reasons;
        int failures = 0;
        for (int64_t skip = 0;; ++skip) {
            Restore(folder, oldSet);
            TestHost().boxes.clear();
            App.commandFailed = false;
            FailAllocationAfter(skip, kSmallest);
            const bool converted = RunConversionCommand(c.command);
            const bool failed = StopFailingAllocations();
            const FileSet written = Read(folder, c.files);
            if (!failed) {
                // Past the last allocation of the run: nothing failed any more.
                EXPECT_TRUE(converted);
                EXPECT_EQ(written, newSet);
                break;
            }
            SCOPED_TRACE("allocation " + std::to_string(skip));
            EXPECT_EQ(TemporaryFilesIn(folder.path()), 0);
            if (converted) {
                EXPECT_EQ(written, newSet);
                continue;
            }
            ++failures;
            EXPECT_EQ(written, oldSet);
            EXPECT_TRUE(App.commandFailed);
            ASSERT_FALSE(TestHost().boxes.empty());
            reasons.insert(TestHost().BoxLines().back());
        }
        EXPECT_GT(failures, 0);
        // A decoder that runs out of memory reports it as a file it could not load.
        const std::set<std::string> said{
            "Error: Conversion stopped: not enough memory to convert pic.png.",
            "Error: Conversion stopped: not enough memory.",
            "Error: Conversion stopped: unable to load the image file \"pic.png\"."};
        for (const std::string& reason : reasons) {
            EXPECT_TRUE(said.contains(reason)) << reason;
        }
        EXPECT_TRUE(reasons.contains(*said.begin()));
        std::printf("%s: %d allocations failed in turn\n", c.command, failures);
    }
}
}  // namespace
