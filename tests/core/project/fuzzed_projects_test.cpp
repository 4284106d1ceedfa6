// Project files found by fuzzing LoadProject that once crashed or hung; each must load or be
// refused as marked, in bounded time, and the sanitizer build must stay silent.
#include <gtest/gtest.h>

#include <string>

#include "project/project_file.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace {
struct FuzzedProject {
    const char* what;
    std::string bytes;
    bool loads;
};

const FuzzedProject kProjects[] = {
    // Refused before anything runs: the infos section has no End line and no files section
    // follows, as in a file cut short.
    {"infos section that includes its own file twice, cut short",
     "#Fichier de projet Tessellatrix\r\n .section infos\r\n include \"fuzz.kpj\"\r\n"
     " include \"fuzz.kpj\"\r\n",
     false},
    {"infos section that includes its own file twice (ran 2^64 nested scripts)",
     "#Fichier de projet Tessellatrix\r\n .section infos\r\n include \"fuzz.kpj\"\r\n"
     " include \"fuzz.kpj\"\r\n End\r\n .section files\r\n End\r\n",
     true},
};
}  // namespace

TEST(FuzzedProjects, LoadOrAreRefusedInBoundedTime) {
    ScratchFolder folder;
    folder.Enter();
    for (const FuzzedProject& c : kProjects) {
        folder.Write("fuzz.kpj", c.bytes);
        EXPECT_EQ(LoadProject((folder / "fuzz.kpj").string()), c.loads) << c.what;
    }
}
