#include "app/command_line.h"

#include <gtest/gtest.h>

// A text starting with a dash names no project, so the path falls back to projet.kpj. An unquoted
// name swallows exactly one space, so two spaces leave " a; b". After a closing quote nothing is
// swallowed.
TEST(CommandLine, SplitsProjectNameFromRest) {
    struct Case {
        const char* text;
        const char* project;
        const char* rest;
    } cases[] = {
        {"", "projet.kpj", ""},
        {"game.kpj", "game.kpj", ""},
        {"game.kpj -tset src=hero", "game.kpj", "-tset src=hero"},
        {"-tset src=hero", "projet.kpj", "-tset src=hero"},
        {"\"my game.kpj\" -tset", "my game.kpj", " -tset"},
        {"\"my game.kpj\"-tset", "my game.kpj", "-tset"},
        // Without its closing quote the whole text is the name, so the interactive mode starts.
        {"\"my game.kpj -tset", "my game.kpj -tset", ""},
        // Only a space ends an unquoted name: the tab belongs to it.
        {"game.kpj\t-tset x", "game.kpj\t-tset", "x"},
        {"game.kpj  a; b", "game.kpj", " a; b"},
    };
    for (const Case& c : cases) {
        CommandLineParts parts = SplitCommandLine(c.text);
        EXPECT_EQ(parts.projectPath, c.project) << c.text;
        EXPECT_EQ(parts.rest, c.rest) << c.text;
    }
}

TEST(CommandLine, ArgumentsKeepTheProjectPathWhole) {
    // An argument is already one unit, so its space needs no quotes. The others are joined with
    // single spaces and keep their own quotes.
    CommandLineParts parts = CommandLineFromArguments({"my game.kpj", "-tset", "src=\"a b\""});
    EXPECT_EQ(parts.projectPath, "my game.kpj");
    EXPECT_EQ(parts.rest, "-tset src=\"a b\"");

    parts = CommandLineFromArguments({"-tset", "src=hero"});
    EXPECT_EQ(parts.projectPath, "projet.kpj");
    EXPECT_EQ(parts.rest, "-tset src=hero");

    parts = CommandLineFromArguments({});
    EXPECT_EQ(parts.projectPath, "projet.kpj");
    EXPECT_EQ(parts.rest, "");

    parts = CommandLineFromArguments({"p.kpj", "convert.shades 16; system.maxObjects 1"});
    EXPECT_EQ(parts.rest, "convert.shades 16; system.maxObjects 1");
}

TEST(CommandLine, ModeFollowsTheFirstCharacterAfterBlanks) {
    EXPECT_EQ(ChooseLaunchMode(""), LaunchMode::Interactive);
    EXPECT_EQ(ChooseLaunchMode(" \t "), LaunchMode::Interactive);
    EXPECT_EQ(ChooseLaunchMode(" \t-tset"), LaunchMode::ConversionBatch);
    EXPECT_EQ(ChooseLaunchMode("convert.shades 16"), LaunchMode::ScriptBatch);
}

// Two colons in a row give an empty command between them, but a final colon adds none. Blanks
// after a colon stay, as in " -b".
TEST(CommandLine, ConversionBatchIsCutAtColonsOutsideQuotes) {
    using List = std::vector<std::string>;
    struct Case {
        const char* rest;
        List commands;
    } cases[] = {
        {"-tset src=a", {"-tset src=a"}},
        {"-tset src=a:-bmp src=b", {"-tset src=a", "-bmp src=b"}},
        {"-tset src=\"C:/x/hero.png\" col=16", {"-tset src=\"C:/x/hero.png\" col=16"}},
        {"-tset src=\"a:b\":-pal", {"-tset src=\"a:b\"", "-pal"}},
        // An unclosed quote runs to the end: nothing after it is cut.
        {"-tset src=\"a:b", {"-tset src=\"a:b"}},
        {"-a::-b", {"-a", "", "-b"}},
        {"-a:", {"-a"}},
        {"-a: -b", {"-a", " -b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutConversionBatch(c.rest), c.commands) << c.rest;
    }
}

// "--edit" right after the project (or first, with the default project): the words after it
// are an element's name, whatever they look like, and nothing is left to run as a batch.
TEST(CommandLine, EditTakesTheRestAsAnElementName) {
    struct Case {
        std::vector<std::string> words;
        const char* project;
        bool edit;
        const char* element;
        const char* rest;
    } cases[] = {
        {{"game.kpj", "--edit", "level1"}, "game.kpj", true, "level1", ""},
        {{"game.kpj", "--edit", "my", "level"}, "game.kpj", true, "my level", ""},
        {{"game.kpj", "--edit", "-tset", "src=hero"}, "game.kpj", true, "-tset src=hero", ""},
        {{"--edit", "level1"}, "projet.kpj", true, "level1", ""},
        {{"game.kpj", "--edit"}, "game.kpj", true, "", ""},
        // Only right after the project: later it is a word of the batch.
        {{"game.kpj", "-tset", "--edit"}, "game.kpj", false, "", "-tset --edit"},
        {{"game.kpj", "--editor"}, "game.kpj", false, "", "--editor"},
    };
    for (const Case& c : cases) {
        CommandLineParts parts = CommandLineFromArguments(c.words);
        EXPECT_EQ(parts.projectPath, c.project) << c.element;
        EXPECT_EQ(parts.edit, c.edit) << c.element;
        EXPECT_EQ(parts.editElement, c.element);
        EXPECT_EQ(parts.rest, c.rest) << c.element;
        EXPECT_EQ(ChooseLaunchMode(parts.rest) == LaunchMode::Interactive, c.edit) << c.rest;
    }
}
