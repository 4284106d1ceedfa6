// The command line: a project file, then nothing (interactive), conversion commands starting
// with "-" and separated by ":", script statements separated by ";", or "--edit NAME" (the
// interactive program, opened in the map editor on that element).
#pragma once

#include <string>
#include <vector>

struct CommandLineParts {
    std::string projectPath;
    std::string rest;
    // "--edit" came right after the project: the rest is empty and the words after "--edit"
    // are the name of the map or list element to edit (empty when none was given).
    bool edit = false;
    std::string editElement = {};
};

// The word that asks for the map editor at start.
extern const char kEditOption[];

enum class LaunchMode { Interactive, ConversionBatch, ScriptBatch };

// Splits one command text: a quoted project name runs to the next double quote (the rest starts
// right after it); a text that is empty or starts with "-" uses "projet.kpj" and is all rest;
// otherwise the name ends at the first space (a tab does not end it).
CommandLineParts SplitCommandLine(const std::string& text);

// Linux passes words: a first word that does not start with "-" is the project path, taken whole;
// the other words are joined by single blanks into the rest. When the first of them is
// "--edit", the ones after it are joined into editElement instead (never a command).
CommandLineParts CommandLineFromArguments(const std::vector<std::string>& words);

// The mode chosen by the rest: blanks and tabs at its start are skipped, then "-" means the
// conversion batch, other text the script batch, nothing the interactive program.
LaunchMode ChooseLaunchMode(const std::string& rest);

// Cuts the conversion batch at every ":" outside double quotes. Quotes stay in the commands; two
// colons in a row give an empty command; a final ":" adds none.
std::vector<std::string> CutConversionBatch(const std::string& rest);
