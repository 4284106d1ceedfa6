// The editor's on-screen message lines ("Map opened: %s", "Zoom: %i%%", ...): at most
// MAX_MESSAGES lines, each living MESSAGE_LIFETIME_MS. `format` names the line's kind, so a
// keyed line replaces the earlier lines made from the same format.
#pragma once

#include <cstdint>
#include <string>

// Adds `text` (made from `format`), dropping the oldest line when the list is full.
void ShowEditorMessage(const std::string& format, const std::string& text);
// As ShowEditorMessage, after removing every line made from the same format.
void ShowEditorMessageKeyed(const std::string& format, const std::string& text);
// Ages every line by `elapsedMs` and removes the expired ones.
void AgeEditorMessages(int32_t elapsedMs);
