// Whether the editor shows its video-memory budget panel: toggled from the popup menu, set by
// the statement "Editor.Budget = true" (or false) and written into the state script while shown,
// so that the next opening of the map shows it again, as the bits window's "Bits.Show" does.
#pragma once

#include <string>

bool BudgetPanelWanted();
void SetBudgetPanelWanted(bool wanted);
void ToggleBudgetPanel();
// Hidden: the editor's state when it opens, before its map's state script runs.
void ResetBudgetPanel();
// "    Editor.Budget = true\n" while the panel is wanted, else nothing.
std::string BudgetPanelSessionLines();
