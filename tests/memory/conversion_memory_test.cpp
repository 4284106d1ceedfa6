// A conversion that runs out of memory, wherever that happens: each allocation of the run is
// made to fail in turn. The run either completes with the whole new set of files and its
// elements in the project, or fails with the old set left byte for byte, no element added, no
// temporary file behind, and (in batch mode) a message that says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "base/app_state.h"
#include "convert/conversion_command.h"
#include "convert/creation_form.h"
#include "core/convert/conversion_test_files.h"
#include "failing_allocator.h"
#include "project/elements.h"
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

// What the runs that failed said last (nothing for a run that showed no box).
using Reasons = std::set<std::string>;

// Converts pic.png (64 x 64) once from a gradient for the old set and once from stripes for the
// new one, then runs `convert` again with each allocation failing in turn, from an empty project
// and the old set each time, until a run meets no failure. Returns the reasons and counts the
// failed runs.
Reasons FailEachAllocation(const std::vector<std::string>& files,
                           const std::function<bool()>& convert, int& failures) {
    ScratchFolder folder;
    folder.Enter();
    // A project of its own: the elements an earlier case left would own this folder's names.
    ClearProject();
    WritePng("pic.png", 64, 64, Gradient);
    EXPECT_TRUE(convert());
    const FileSet oldSet = Read(folder, files);
    WritePng("pic.png", 64, 64, Stripes);
    EXPECT_TRUE(convert());
    const FileSet newSet = Read(folder, files);
    EXPECT_NE(newSet, oldSet);

    Reasons reasons;
    failures = 0;
    for (int64_t skip = 0;; ++skip) {
        Restore(folder, oldSet);
        ClearProject();
        Project.records.shrink_to_fit();  // adding an element has to ask for memory
        TestHost().boxes.clear();
        App.commandFailed = false;
        FailAllocationAfter(skip, kSmallest);
        const bool converted = convert();
        const bool failed = StopFailingAllocations();
        const FileSet written = Read(folder, files);
        SCOPED_TRACE("allocation " + std::to_string(skip));
        EXPECT_EQ(TemporaryFilesIn(folder.path()), 0);
        if (converted) {
            EXPECT_EQ(written, newSet);
            EXPECT_EQ(Project.count(), int(files.size()));
        } else {
            ++failures;
            EXPECT_EQ(written, oldSet);
            EXPECT_EQ(Project.count(), 0);
            if (!TestHost().boxes.empty()) {
                reasons.insert(TestHost().BoxLines().back());
            }
        }
        if (!failed) {
            // Past the last allocation of the run: nothing failed any more.
            EXPECT_TRUE(converted);
            return reasons;
        }
    }
}

TEST(ConversionOutOfMemory, TheConversionCommandWritesTheWholeSetOrNothingAndSaysWhy) {
    struct Case {
        const char* command;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"tset src=pic", {"pic.map.c", "pic.til.c", "pic.pal.c"}},
        {"bmp src=pic", {"pic.bmp.c", "pic.pal.c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        App.batchMode = true;  // where a failure's reason is shown
        int failures = 0;
        const Reasons reasons = FailEachAllocation(
            c.files, [&c] { return RunConversionCommand(c.command); }, failures);
        EXPECT_GT(failures, 0);
        // Memory that runs out while the image loads is said as such, never as a file that
        // could not be loaded; before the file is read its size is not known yet.
        const Reasons said{"Error: Conversion stopped: not enough memory to convert pic.png.",
                           "Error: Conversion stopped: not enough memory.",
                           "Error: Not enough memory to load the image pic.png (64 x 64 pixels).",
                           "Error: Not enough memory to load the image pic.png."};
        for (const std::string& reason : reasons) {
            EXPECT_TRUE(said.contains(reason)) << reason;
        }
        EXPECT_TRUE(reasons.contains(*said.begin()));
        EXPECT_TRUE(reasons.contains(
            "Error: Not enough memory to load the image pic.png (64 x 64 pixels)."));
        std::printf("%s: %d allocations failed in turn\n", c.command, failures);
    }
}

TEST(ConversionOutOfMemory, TheCreationFormsWriteTheWholeSetOrNothing) {
    struct Case {
        const char* name;
        bool tilemap;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"tilemap form", true, {"pic.map.c", "pic.til.c", "pic.pal.c"}},
        {"image form", false, {"pic.bmp.c", "pic.pal.c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int failures = 0;
        // The form is filled in before its "Ok!", so only the run meets the failures.
        ImageForm form = NewImageForm();
        SetFormSource(form, "pic.png", c.tilemap);
        const auto run = [&c, &form] {
            return c.tilemap ? RunTilemapForm(form) : RunSimpleImageForm(form);
        };
        const Reasons reasons = FailEachAllocation(c.files, run, failures);
        EXPECT_GT(failures, 0);
        // The window's conversions end silently when memory runs out; while the image loads,
        // the form says that memory ran out, not that the file could not be loaded.
        const Reasons said{"Error: Not enough memory to load the image pic.png (64 x 64 pixels).",
                           "Error: Not enough memory to load the image pic.png."};
        for (const std::string& reason : reasons) {
            EXPECT_TRUE(said.contains(reason)) << reason;
        }
        EXPECT_TRUE(reasons.contains(*said.begin()));
        std::printf("%s: %d allocations failed in turn\n", c.name, failures);
    }
}
}  // namespace
