/*
 * Runs the same conversion twice, once as a command line and once through the tilemap form, and
 * requires both to end alike. Side gives each run a reset program and its own scratch folder,
 * performs the row's set-up, then records the result, the boxes, the C files and the project's
 * elements in an Outcome. The first test compares the two outcomes with the row and with each
 * other. The second covers refusals that the command and the form word differently, so each has
 * its own expected box.
 */
#include "convert/conversion_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "app/program_state.h"
#include "base/app_state.h"
#include "convert/conversion_command.h"
#include "convert/creation_form.h"
#include "core/convert/conversion_test_files.h"
#include "formats/gba_platform.h"
#include "project/elements.h"
#include "support/recording_host.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// 24 colours in 32 x 16 pixels: one bank does not hold them.
uint32_t Colours24(int x, int y) {
    // In a 32 x 16 image the channels reach at most 224, 200 and 240, so each one fits in a byte.
    return Rgb((x % 8) * 32, (x / 8) * 60 + y % 2 * 20, y * 16);
}

// The C files under the folder and their bytes.
std::map<std::string, std::string> CFiles(const ScratchFolder& folder) {
    // Keyed by path relative to the folder, so runs in two different scratch folders can be
    // compared directly, and sorted, so the order in which the directory is walked does not
    // matter.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        // extension() gives only the last part, so pic.til.c and pic.pal.c both match while the
        // png images are left out.
        if (entry.path().extension() == ".c") {
            const std::string name = fs::relative(entry.path(), folder.path()).string();
            files[name] = folder.Read(name);
        }
    }
    return files;
}

// What one side did: converted or not, its boxes, the files and elements it left.
struct Outcome {
    bool converted = false;
    std::vector<std::string> boxes;
    std::map<std::string, std::string> files;
    std::vector<std::string> elements;
    // The C files present after the set-up but before the request, so that what the set-up wrote
    // is not taken for the request's work.
    std::map<std::string, std::string> filesBefore;
};

struct Row {
    const char* what;
    std::function<void()> setUp;  // run on both sides before the request
    const char* command;
    std::function<void(ImageForm&)> form;  // the same request in "Create a tilemap"
    // Expected from the command and the form alike, in the order shown.
    std::vector<std::string> boxes;
    bool converts;
};

// Runs `request` from a fresh program in a folder of its own that holds a/pic.png, b/pic.png and
// pic.png, after the row's set-up.
Outcome Side(const Row& row, const std::function<bool()>& request) {
    ResetProgramState();
    ScratchFolder folder;
    // Commands, forms and set-ups name their files relatively, so the folder has to be entered
    // before any of them runs.
    folder.Enter();
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    for (const char* image : {"pic.png", "a/pic.png", "b/pic.png"}) {
        WritePng(folder / image, 32, 16, Colours24);
    }
    if (row.setUp) {
        row.setUp();
    }
    // Drops the boxes that the set-up itself may have raised; only those of the request are
    // compared.
    TestHost().boxes.clear();
    Outcome outcome;
    // Has to stand between the set-up and the request: earlier it would miss the set-up's files,
    // later it would include the request's own.
    outcome.filesBefore = CFiles(folder);
    outcome.converted = request();
    outcome.boxes = TestHost().BoxLines();
    outcome.files = CFiles(folder);
    for (const Element& record : Project.records) {
        // Each element is flattened to type, name, file and base in one string, so two projects
        // compare as plain lists and a mismatch is readable in the test output.
        outcome.elements.push_back(std::to_string(record.Type()) + " " + record.name + " " +
                                   record.file + " " + record.base);
    }
    return outcome;
}

void FourBitColours(ImageForm& form, const char* colours) {
    ChooseColourMode(form, GBA_MODE_4BIT);
    // The form holds the count as text, so a row can pass a number out of range, such as 300, just
    // as a user might enter it.
    form.colours = colours;
}
}  // namespace

TEST(ConversionRun, TheTilemapFormRefusesAndWarnsAsTheCommandDoes) {
    // Leaves an element named pic, made from a/pic.png, in the project before the request under
    // test converts b/pic.png to the same C names. The fatal check leaves only this function, not
    // the whole test.
    const std::function<void()> otherPic = [] {
        ASSERT_TRUE(RunConversionCommand("tset src=a/pic +16c col=16"));
    };
    // With a palette mask of 0 even 16-bit entries have no bank bits, so 64 colours are refused
    // although the map type is left alone.
    const std::function<void()> noBankBits = [] {
        GBA.paletteMask = 0;
        ApplyMasks();
    };
    const Row rows[] = {
        {"banks without bank bits: 8-bit entries",
         nullptr,
         "tset src=pic +16c col=64 mapmode=8",
         [](ImageForm& form) {
             FourBitColours(form, "64");
             form.mapType = MAP_TYPE_8;
         },
         {"Error: Unable to convert: 64 colours need 4 palette banks, and 8-bit map entries have "
          "no bank bits; give mapmode=16 with palettemask=1, col=16 or fewer, or -gmap."},
         false},
        {"banks without bank bits: the project's palettemask=0",
         noBankBits,
         "tset src=pic +16c col=64",
         [](ImageForm& form) { FourBitColours(form, "64"); },
         {"Error: Unable to convert: 64 colours need 4 palette banks, and 16-bit map entries with "
          "palettemask=0 have no bank bits; give mapmode=16 with palettemask=1, col=16 or fewer, "
          "or -gmap."},
         false},
        {"+share with one bank",
         nullptr,
         "tset src=pic +16c col=16 +share",
         [](ImageForm& form) {
             // 16 colours fill exactly one bank, so there is no second bank to share tiles with.
             FourBitColours(form, "16");
             form.options.shareBankTiles = true;
         },
         {"Error: +share needs several 16-colour banks (+16c with col= above 16): with one palette "
          "every tile already has its own pixels."},
         false},
        {"+flip with a rotation map",
         nullptr,
         "tset src=pic col=256 +flip mapmode=8",
         [](ImageForm& form) {
             // The refusal comes from the entry size alone: the command also gives a colour count,
             // which the form leaves at its starting value, and the box is still the same.
             form.options.mirrorTiles = true;
             form.mapType = MAP_TYPE_8;
         },
         {"Error: +flip needs a 16-bit text map (mapmode=16): only its entries can mirror a tile."},
         false},
        {"a tile the converter cannot hold",
         nullptr,
         "tset src=pic tdim=72x8",
         [](ImageForm& form) { StoreCustomBlockSize(form.blockSize, 72, 8); },
         {"Debuging: Error on tileset dimensions (must be a multiple of 8 from 8 to 64)"},
         false},
        {"a C name that another folder's image declares",
         otherPic,
         "tset src=b/pic +16c col=16",
         [](ImageForm& form) {
             // Replaces the pic.png that the loop below has already set. The three warnings, one
             // for each file written, do not stop the conversion.
             SetFormSource(form, "b/pic.png", true);
             FourBitColours(form, "16");
         },
         {"Warning: The C name pic written in b/pic.til.c is already used by the element pic "
          "(a/pic.til.c): both files declare it, so the program will not link; give name= to tell "
          "them apart.",
          "Warning: The C name pic written in b/pic.pal.c is already used by the element pic "
          "(a/pic.pal.c): both files declare it, so the program will not link; give name= to tell "
          "them apart.",
          "Warning: The C name pic written in b/pic.map.c is already used by the element pic "
          "(a/pic.map.c): both files declare it, so the program will not link; give name= to tell "
          "them apart."},
         true},
        {"+share with banks",
         nullptr,
         "tset src=pic +16c col=64 +share",
         [](ImageForm& form) {
             // The counterpart of the refused +share row: 64 colours make 4 banks, so sharing has
             // something to merge and no box appears.
             FourBitColours(form, "64");
             form.options.shareBankTiles = true;
         },
         {},
         true},
        {"+flip",
         nullptr,
         "tset src=pic +16c col=16 +flip",
         [](ImageForm& form) {
             FourBitColours(form, "16");
             form.options.mirrorTiles = true;
         },
         {},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome command = Side(row, [&row] { return RunConversionCommand(row.command); });
        const Outcome form = Side(row, [&row] {
            ImageForm image = NewImageForm();
            SetFormSource(image, "pic.png", true);
            // Applied after the default source is set, so that a row may choose another image.
            row.form(image);
            return RunTilemapForm(image);
        });
        EXPECT_EQ(command.boxes, row.boxes);
        EXPECT_EQ(form.boxes, row.boxes);
        EXPECT_EQ(command.converted, row.converts);
        EXPECT_EQ(form.converted, row.converts);
        // The same files and elements, written or left as they were.
        EXPECT_EQ(form.files, command.files);
        EXPECT_EQ(form.elements, command.elements);
        if (!row.converts) {
            // The contents are compared as well as the names, so a refused request may neither add
            // a file nor rewrite an existing one.
            EXPECT_EQ(command.files, command.filesBefore);
        } else {
            // Guards the equality above, which would also hold if both sides had reported success
            // and written nothing.
            EXPECT_NE(command.files, command.filesBefore);
        }
    }
}

TEST(ConversionRun, EachSaysInItsOwnWordsWhatItsFieldsHold) {
    // The colours and the destinations are refused alike; the form names its own fields.
    struct Case {
        // In "src=pic tset" the kind comes after the source, so no destination is filled in, as
        // the expected box explains; the form reaches the same state by clearing its target file.
        const char* command;
        std::function<void(ImageForm&)> form;
        std::string commandBox, formBox;
    } cases[] = {
        {"tset src=pic +16c col=300", [](ImageForm& form) { FourBitColours(form, "300"); },
         "Error: Conversion stopped: 300 colours is not between 1 and 255 for the colour mode \"4 "
         "bits (16 col.)\".",
         "Oops...: The entered color number is invalid."},
        {"src=pic tset", [](ImageForm& form) { form.targetFile.clear(); },
         "Error: The conversion has no destination file: give the conversion kind (tset or bmp) "
         "before src=, or give dst=.",
         "Oops...: The conversion has no destination file: fill in the destination of each file to "
         "write."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Side reads only the set-up from the row, and there is none here, so the remaining fields
        // are mere fillers.
        const Row row{c.command, nullptr, c.command, c.form, {}, false};
        const Outcome command = Side(row, [&c] {
            // Set within the request because Side resets the program first; set any earlier, it
            // could be lost to that reset.
            App.batchMode = true;  // where the command says why
            return RunConversionCommand(c.command);
        });
        const Outcome form = Side(row, [&c] {
            ImageForm image = NewImageForm();
            SetFormSource(image, "pic.png", true);
            c.form(image);
            return RunTilemapForm(image);
        });
        EXPECT_FALSE(command.converted);
        EXPECT_FALSE(form.converted);
        // A list of one string, so a second box would fail the test as surely as a wrong text.
        EXPECT_EQ(command.boxes, std::vector<std::string>{c.commandBox});
        EXPECT_EQ(form.boxes, std::vector<std::string>{c.formBox});
        EXPECT_EQ(command.files, command.filesBefore);
        EXPECT_EQ(form.files, form.filesBefore);
        // A refused form must leave the project without elements too, not just the folder without
        // new files.
        EXPECT_TRUE(form.elements.empty());
    }
}
