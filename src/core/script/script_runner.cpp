#include "script/script_runner.h"

// Interim: the script interpreter arrives with its own change.
void RunScript(std::FILE*, const char*, const char*) {}
