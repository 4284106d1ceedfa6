/*
 * Checks the shared table of parameter models, filled both by script text and by direct calls. A
 * script defines models from the lines that follow the statement, selects one by name and edits
 * the current one; AddParam and the selection functions do the same from C++. A record is a
 * 12-byte header followed by the parameters in order, so the size and offset checks add up
 * parameter sizes. The last test closes the loop by writing the table as project lines and running
 * them as a script.
 */
#include "formats/models.h"

#include <gtest/gtest.h>

#include "core/formats/script_file_runner.h"
#include "script/script_runner.h"
#include "support/recording_host.h"

namespace {
// Gives one "type size name=default" line per parameter, in table order, so that a whole model can
// be compared at once and a failure prints readable text.
std::vector<std::string> Describe(const ParamModel& model) {
    std::vector<std::string> out;
    for (const ModelParam& p : model.params) {
        std::string line = std::to_string(p.type);
        line += ' ';
        line += std::to_string(p.size);
        line += ' ';
        line += p.name;
        line += '=';
        line += p.defaultValue;
        out.push_back(line);
    }
    return out;
}

using Lines = std::vector<std::string>;
}  // namespace

TEST(Models, StartWithTheDefaultModel) {
    ASSERT_EQ(Models.models.size(), 1u);
    EXPECT_EQ(Models.current, 0);
    EXPECT_EQ(CurrentModel().name, "Default");
    EXPECT_TRUE(CurrentModel().params.empty());
    EXPECT_EQ(CurrentModel().recordSize, 12);
}

TEST(Models, DefineModelFromTheFollowingLines) {
    // The block has an inner brace on its own line, a blank line, indentation and a hexadecimal
    // type, and still yields exactly three parameters. The setmodel after it shows that reading
    // resumes behind the closing brace.
    RunScriptFileText(
        "definemodel \"Enemies\" {\n"
        "\t{\n"
        "\n"
        "  \t1, 4, \"speed\", \"3\"\n"
        "  \t2, 8, \"name\", \"bob\\\\\"\n"
        "  \t0x1, 6, \"(u8)<life>\", \"0x10\"\n"
        "  }\n"
        "setmodel \"Enemies\"\n");
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    ASSERT_EQ(Models.models.size(), 2u);
    EXPECT_EQ(Models.current, 1);
    const ParamModel& m = CurrentModel();
    EXPECT_EQ(m.name, "Enemies");
    // The script holds two backslashes after bob, which stand for one. The default 0x10 stays as
    // typed, since defaults are kept as text, whereas the type 0x1 is turned into the number 1.
    EXPECT_EQ(Describe(m), (Lines{"1 4 speed=3", "2 8 name=bob\\", "1 6 (u8)<life>=0x10"}));
    // 12 for the header plus 4, 8 and 6.
    EXPECT_EQ(m.recordSize, 30);
    // Offsets count from the end of the header: 0, then 4, then 4 + 8 = 12.
    EXPECT_EQ(ParamOffset(0), 0);
    EXPECT_EQ(ParamOffset(1), 4);  // name starts at 12 + 4 in a record
    EXPECT_EQ(ParamOffset(2), 12);
}

TEST(Models, NamesLongerThanTheLimitAreRefusedAndTheirLinesSkipped) {
    // One character over the limit of 511.
    std::string name(512, 'n');
    RunScriptFileText("definemodel \"" + name +
                      "\" {\n  {\n  1, 4, \"speed\", \"3\"\n  }\nsetmodel \"Nope\"\n");
    EXPECT_EQ(Models.models.size(), 1u);
    // Two boxes prove the skipping: the parameter line and the brace of the refused model raise no
    // errors of their own, and the setmodel after them still runs and reports its unknown name.
    EXPECT_EQ(TestHost().BoxLines(),
              (Lines{std::string(kScriptErrorTitle) +
                         ": The model name is longer than 511 characters: " + name,
                     "Error in ChoisitModele: Model Nope not found"}));
}

TEST(Models, RedefiningAModelReplacesItsParameters) {
    RunScriptFileText(
        "defmodele Default {\n"
        "  1, 4, \"old\", \"\"\n"
        "}\n"
        "defmodele default {\n"
        "  2, 10, \"text\", \"hello\"\n"
        "}\n");
    ASSERT_EQ(Models.models.size(), 2u);
    // The unquoted name is folded with the statement: both lines defined "default".
    EXPECT_EQ(Models.models[1].name, "default");
    // Only the second definition's parameter is left, since a redefinition starts from an empty
    // list instead of adding to the old one.
    EXPECT_EQ(Describe(Models.models[1]), Lines{"2 10 text=hello"});
    EXPECT_TRUE(Models.models[0].params.empty());
    // Quoted names keep their case, so these two definitions reach the built-in model at index 0
    // and the table does not grow.
    RunScriptFileText(
        "defmodele \"Default\" {\n"
        "  2, 10, \"text\", \"hello\"\n"
        "}\n"
        "defmodele \"Default\" {\n"
        "  1, 4, \"x\", \"\"\n"
        "  1, 4, \"y\", \"\"\n"
        "}\n");
    ASSERT_EQ(Models.models.size(), 2u);
    EXPECT_EQ(Describe(Models.models[0]), (Lines{"1 4 x=", "1 4 y="}));
    // 12 + 4 + 4; the 10 bytes of the replaced text parameter are no longer counted.
    EXPECT_EQ(Models.models[0].recordSize, 20);
}

TEST(Models, SizesAreAtLeastWhatTheTypeNeeds) {
    RunScriptFileText(
        "defmodele \"Small\" {\n"
        "  1, 1, \"tiny\", \"\"\n"
        "  2, 0, \"empty\", \"\"\n"
        "  7, 0, \"other\", \"\"\n"
        "}\n");
    ASSERT_EQ(FindModel("Small"), 1);
    // Type 1 is raised to 4 bytes and type 2 to 1 byte, while the unknown type 7 has no minimum
    // and keeps 0. The record is therefore 12 + 4 + 1 + 0 = 17.
    EXPECT_EQ(Describe(Models.models[1]), (Lines{"1 4 tiny=", "2 1 empty=", "7 0 other="}));
    EXPECT_EQ(Models.models[1].recordSize, 17);
}

TEST(Models, AddParamReplacesByNameCutsTextsAndStopsAtOneHundred) {
    ParamModel& m = CurrentModel();
    AddParam(m, "speed", PARAM_INTEGER, 4, "1");
    AddParam(m, "name", PARAM_RAW, 8, "");
    // A known name changes type, size and default in place, so speed stays ahead of name and the
    // offsets follow that order.
    AddParam(m, "speed", PARAM_RAW, 2, "fast");
    EXPECT_EQ(Describe(m), (Lines{"2 2 speed=fast", "2 8 name="}));
    // An empty name is ignored, which is why the count below is 3 and not 4.
    AddParam(m, "", PARAM_INTEGER, 4, "");
    AddParam(m, std::string(40, 'n'), PARAM_INTEGER, 4, std::string(20, 'd'));
    ASSERT_EQ(m.params.size(), 3u);
    // Names are cut to 31 characters and defaults to 15.
    EXPECT_EQ(m.params[2].name, std::string(31, 'n'));
    EXPECT_EQ(m.params[2].defaultValue, std::string(15, 'd'));
    // Three parameters exist already, so 97 more fit, p0 to p96.
    for (int i = 0; m.params.size() < 100; ++i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'p');
        AddParam(m, name, PARAM_INTEGER, 4, "");
    }
    AddParam(m, "one too many", PARAM_INTEGER, 4, "");
    EXPECT_EQ(m.params.size(), 100u);
    EXPECT_EQ(m.params.back().name, "p96");
    AddParam(m, "speed", PARAM_INTEGER, 4, "");  // replacing still works when full
    EXPECT_EQ(m.params[0].type, PARAM_INTEGER);
    // The header, 4 bytes for each of the 100 parameters, and 4 more because name takes 8.
    EXPECT_EQ(m.recordSize, 12 + 100 * 4 + 4);
}

TEST(Models, ListStatements) {
    // Commas between arguments are optional, and liste.ajparam is another name for list.addparam.
    // Size 0 for an integer is raised to 4 before the last statement sets it to 6. Names are
    // case-sensitive here, so "Speed" becomes a third parameter.
    RunScript(nullptr, std::nullopt,
              "list.addparam \"speed\", 1, 0; liste.ajparam \"name\" 2 8;"
              "list.addparam \"Speed\", 2, 3; list.addparam \"speed\", 1, 6");
    EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{});
    EXPECT_EQ(Describe(CurrentModel()), (Lines{"1 6 speed=", "2 8 name=", "2 3 Speed="}));
    EXPECT_EQ(CurrentModel().recordSize, 29);
    // The unquoted name is refused with a box, but the script goes on: the reset after it still
    // empties the model and brings the record back to the bare header.
    RunScript(nullptr, std::nullopt, "list.addparam speed, 1, 4; list.resetparams");
    EXPECT_EQ(
        TestHost().BoxLines(),
        Lines{std::string(kScriptErrorTitle) +
              ": Object list.addparam.\nIt is missing arguments and/or their type is wrong."});
    EXPECT_TRUE(CurrentModel().params.empty());
    EXPECT_EQ(CurrentModel().recordSize, 12);
}

TEST(Models, SelectingModels) {
    Models.models.push_back(ParamModel{"Items", {{PARAM_INTEGER, 4, "n", ""}}, 0});
    // Model names are matched by exact case. The failed selection does not end the script, so the
    // second statement runs and selects index 1.
    RunScript(nullptr, std::nullopt, "selmodele \"items\"; setmodel \"Items\"");
    EXPECT_EQ(TestHost().BoxLines(), Lines{"Error in ChoisitModele: Model items not found"});
    EXPECT_EQ(Models.current, 1);
    // The quiet variant reports by return value alone, 0 for an unknown name, and leaves the
    // selection as it was.
    EXPECT_EQ(SelectModelQuiet("Nope"), 0);
    EXPECT_EQ(Models.current, 1);
    // Selecting a model recomputes its record size, so an entry with a stale size is put right: 12
    // + 4 = 16.
    Models.models[1].recordSize = 0;
    EXPECT_EQ(SelectModelQuiet("Items"), 1);
    EXPECT_EQ(Models.models[1].recordSize, 16);
    // The result is a success flag and not an index: Default sits at index 0 and still gives 1.
    EXPECT_EQ(SelectModelQuiet("Default"), 1);
    EXPECT_EQ(Models.current, 0);
    EXPECT_EQ(TestHost().boxes.size(), 1u);
}

TEST(Models, DisplayNamesAndDecorations) {
    struct Case {
        const char *name, *display, *prefix, *suffix;
    } cases[] = {
        {"(u8)<speed>", "speed", "(u8)", ""}, {"plain", "plain", "", ""},
        {"a<b<c>d>e", "c", "a<b", "d>e"},     {"open<only", "open<only", "", ""},
        {"close>only", "close>only", "", ""},
    };
    for (const Case& c : cases) {
        // Preset to "x" so that the undecorated cases prove both strings are cleared and not just
        // left alone.
        std::string prefix = "x", suffix = "x";
        NameDecoration(c.name, prefix, suffix);
        EXPECT_EQ(DisplayName(c.name), c.display) << c.name;
        EXPECT_EQ(prefix, c.prefix) << c.name;
        EXPECT_EQ(suffix, c.suffix) << c.name;
    }
}

TEST(Models, ProjectLinesReadBackToTheSameTable) {
    AddParam(Models.models[0], "speed", PARAM_INTEGER, 4, "2");
    ParamModel items{"My \"items\"", {}, 12};
    AddParam(items, "say\\\"hi\"", PARAM_RAW, 12, "a\\b");
    Models.models.push_back(items);
    Models.current = 1;
    std::string lines = ModelsProjectLines();
    // Inside parameter texts a backslash is doubled and a double quote gets a backslash in front.
    // The models come in table order, and the last line names the current one.
    EXPECT_EQ(lines,
              "  DefineModel \"Default\"\t\t{\n"
              "  \t1, 4, \"speed\", \"2\"\n"
              "  }\n"
              "  DefineModel \"My \"items\"\"\t\t{\n"
              "  \t2, 12, \"say\\\\\\\"hi\\\"\", \"a\\\\b\"\n"
              "  }\n"
              "  Model = \"My \"items\"\"\n\n");
    // A copy taken before the table is emptied, so the comparison below is against what was
    // written and not against leftovers.
    std::vector<ParamModel> saved = Models.models;
    Models.models[0].params.clear();
    Models.models.pop_back();
    Models.current = 0;
    // The model name is written raw, as the project file always has: one with a double quote
    // reads back cut at it.
    RunScriptFileText(lines);
    ASSERT_EQ(Models.models.size(), 2u);
    EXPECT_EQ(Models.models[0], saved[0]);
    EXPECT_EQ(Models.models[1].name, "My ");
    EXPECT_EQ(Models.models[1].params, saved[1].params);
}
