// Files the person may not write are refused by the safe writer, as cp refuses them, although
// the folder's rights would let a rename replace them. Root may write anything, so the writes
// run as an ordinary user.
#include "base/write_rights.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/file_io.h"
#include "support/ordinary_user.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
enum class Owner { User, Root };

struct Case {
    const char* name;
    Owner owner;
    mode_t mode;
    bool throughLink;  // written through a symbolic link the user owns
    int error;         // what the write fails with; 0: it succeeds
};
}  // namespace

TEST(WriteRights, FilesTheUserMayNotWriteAreRefusedAndKept) {
    const OrdinaryUser user = TestUser();
    ScratchFolder dir;
    if (std::string why = HandFolderTo(user, dir.path()); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const Case cases[] = {
        {"read-only.c", Owner::User, 0444, false, EACCES},
        {"someone-elses.c", Owner::Root, 0644, false, EACCES},
        {"linked-read-only.c", Owner::User, 0444, true, EACCES},
        {"writable.c", Owner::User, 0644, false, 0},
        {"linked-writable.c", Owner::User, 0600, true, 0},
    };
    for (const Case& c : cases) {
        if (c.owner == Owner::Root && !user.switchNeeded) {
            continue;  // only root can make a file that belongs to someone else
        }
        const std::string real = std::string("real-") + c.name;
        dir.Write(real, "old");
        if (c.owner == Owner::User) {
            GiveFileTo(user, dir / real, c.mode);
        } else {
            ::chmod((dir / real).c_str(), c.mode);
        }
        std::string written = real;
        if (c.throughLink) {
            fs::create_symlink(real, dir / c.name);
            GiveFileTo(user, dir / c.name, 0);
            written = c.name;
        }
        const std::string path = (dir / written).string();
        std::optional<int> error = RunAsUser(user, [&path] {
            int failure = 0;
            return WriteFileSafelyQuiet(path, "new", &failure) ? 0 : failure;
        });
        ASSERT_TRUE(error.has_value()) << "cannot become uid " << user.uid;
        EXPECT_EQ(*error, c.error) << c.name;
        EXPECT_EQ(dir.Read(real), c.error == 0 ? "new" : "old") << c.name;
    }
    // No temporary file is left beside the refused ones.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

TEST(WriteRights, MissingFilesAndWritableOnesMayBeReplaced) {
    ScratchFolder dir;
    dir.Write("a.c", "old");
    EXPECT_EQ(RefusalToReplace((dir / "a.c").string()), 0);
    EXPECT_EQ(RefusalToReplace((dir / "new.c").string()), 0);
    EXPECT_EQ(RefusalToReplace((dir / "a.c/below.c").string()), 0);  // fails when written
}
