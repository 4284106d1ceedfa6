// The budget panel's lines: for each open map plane a heading and its figures, then the total,
// each line marked when it passes a console limit and naming the plane that passes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/console_budget.h"

struct BudgetLine {
    std::string text;
    bool past = false;     // the figure passes its limit
    int32_t plane = -1;    // the plane the line is about (the total: its largest plane)
    bool heading = false;  // a plane's first line, or the total
};

std::vector<BudgetLine> BudgetLines(const ConsoleBudget& budget);
