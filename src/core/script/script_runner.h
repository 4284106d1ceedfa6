// The script run loop.
#pragma once

#include <cstdio>
#include <string>

// Runs a script from an open text file (read line by line) or, when file is null, from text in
// memory whose statements are separated by ";". label is null or the label to start at.
void RunScript(std::FILE* file, const char* label, const char* text);
