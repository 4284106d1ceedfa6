// Reading statements: the preparation pass over each statement and its split into an identifier
// path, an index and argument text.
#pragma once

#include <cstdint>
#include <string>

// Folds "A" to "Z" outside quoted literals, cuts an unquoted "#" or ";" comment together with the
// blanks before it, or else removes the final line break. True when what remains ends in ":" (a
// label line).
bool PrepareStatement(std::string& statement);

// True when the prepared statement is the line of label: blanks and one "_" skipped, then the
// label followed by a final ":".
bool IsLabelLine(const std::string& statement, const std::string& label);

// One step of the split: the identifier at the start of text (up to a blank, ".", "=", "[" or
// the end), then blanks, "." and "=" passed over and indices "[n]" read (index := n - 1, the last
// one counts; left unchanged without one). Returns the start of the argument text.
const char* SplitIdentifier(const char* text, std::string& identifier, int32_t& index);
