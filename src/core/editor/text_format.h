// Numbers written into texts the same whatever the user's locale (the decimal separator is
// always "."), as scripts and companion files must read them back.
#pragma once

#include <string>

// printf's "%.<precision>f".
std::string FormatFixed(double value, int precision);
