// The commands of the script language that belong to the language itself: message boxes with
// jumps, goto, end, return, quit, include, do, exec, visible, format, model. Each is a handler
// of the top-level table (script_tables.cpp); their names are listed there.
#pragma once

#include <string>
#include <vector>

void CommandMsgBox(const char* arguments);
void CommandGoto(const char* arguments);
void CommandEnd(const char* arguments);
void CommandQuit(const char* arguments);
void CommandReturn(const char* arguments);
void CommandInclude(const char* arguments);
void CommandDo(const char* arguments);
void CommandExec(const char* arguments);
void CommandVisible(const char* arguments);
void CommandFormat(const char* arguments);
void CommandModel(const char* arguments);

// Splits a command line into words as a POSIX shell splits them, without any expansion: blanks
// separate words; '...' keeps everything; "..." keeps everything except that a backslash before
// $, `, ", \ or a line break escapes it; outside quotes a backslash escapes the next character.
std::vector<std::string> SplitShellWords(const std::string& commandLine);

// The output format and the parameter model the project file named (statements format and
// model); the main window selects them when it opens. Empty at start-up.
extern std::string PendingFormatName;
extern std::string PendingModelName;
