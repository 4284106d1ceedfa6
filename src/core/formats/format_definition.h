// Output formats defined by scripts. A definition names the format on its statement's line and
// reads its sections and fields from the lines that follow in the script file:
//
//   defformat "Mine" {
//     type16 = "u16"
//     map {
//       element = "0x%04x, "
//       ext = ".map.c"
//     }
//   }
//
// and the script statements that select formats.
#pragma once

#include <cstddef>
#include <string>

class ScriptFile;

// Reads a format definition from the lines after the current position of `file`, up to the "}"
// that closes it (or the end of the file), into the format named `name`: the existing one of
// that exact name, or a new one that starts as a copy of the current templates with the empty
// kind's texts empty. Syntax errors are reported (titled "Debuging") and reading goes on.
void DefineFormat(ScriptFile& file, const std::string& name);

// The name a `defformat` or `defmodele` statement gives: a double-quoted name (case kept), or
// the text before a "{" on the same line with trailing blanks removed. Without either:
// "You have forgotten the format opening { (on the same line)." and false.
bool DefinitionName(const char* arguments, std::string& name);

// Runs a `defformat` or `defmodele` statement: the name DefinitionName gives goes with the script
// file being run to define. A name longer than maxLength is reported ("The <what> name is longer
// than <maxLength> characters: <name>") and skipBlock reads past its definition, whose lines are
// not statements. Outside a script file there are no lines to read and nothing happens.
void RunDefinitionStatement(const char* arguments, const char* what, size_t maxLength,
                            void (*skipBlock)(ScriptFile& file),
                            void (*define)(ScriptFile& file, const std::string& name));

// Script statements (their argument text as the script reader hands it on).
void DefFormatStatement(const char* arguments);  // defformat / definefmt
void SetFormatStatement(const char* arguments);  // selformat / setformat "name"
