// Messages that offer choices: "a, b or c".
#pragma once

#include <string>
#include <vector>

// The words joined with ", " and a last " or "; one word alone; "" for none.
std::string Alternatives(const std::vector<std::string>& words);
