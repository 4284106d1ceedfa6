// The conversion command language of the command line ("-tset src=hero col=16 +16c").
#pragma once

#include <string>

// Runs one conversion command. Returns false when a tileset or bitmap command did not complete.
bool RunConversionCommand(const std::string& command);
