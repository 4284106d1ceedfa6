// "OK" of the "Operations on selection" dialog: rewrites the clipboard's values (the map is not
// touched; painting or Paste applies the changed brush).
#pragma once

#include <string_view>

// Applies the operation text to every clipboard value (only the active plane's slot with
// onlyActive) that is not transparent and for which the condition text holds. A fault in either
// text shows its message, changes nothing and returns false (the dialog stays open); true
// closes the dialog.
bool RunOperationsOnSelection(std::string_view operationText, std::string_view conditionText,
                              bool onlyActive);
