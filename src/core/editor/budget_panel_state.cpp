/*
 * Keeps one session-wide flag for the budget panel, which the script statement, the menu toggle
 * and the reset all change through the same accessor.
 */
#include "editor/budget_panel_state.h"

#include "base/text_values.h"
#include "script/script_identifiers.h"

namespace {
// A function-local static is initialised on first use, so it does not depend on the initialisation
// order of other files' globals.
bool& Wanted() {
    static bool wanted = false;
    return wanted;
}

void EditorBudget(const char* arguments) {
    SetBudgetPanelWanted(ParseValue(SkipBlanks(arguments)) != 0);
}

const ScriptRegistration kBudgetStatement("editor", {
                                                        HandlerProperty("budget", EditorBudget),
                                                    });
}  // namespace

bool BudgetPanelWanted() {
    return Wanted();
}

void SetBudgetPanelWanted(bool wanted) {
    Wanted() = wanted;
}

void ToggleBudgetPanel() {
    Wanted() = !Wanted();
}

void ResetBudgetPanel() {
    Wanted() = false;
}

std::string BudgetPanelSessionLines() {
    return Wanted() ? "    Editor.Budget = true\n" : "";
}
