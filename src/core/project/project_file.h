// Reading and writing the project file.
#pragma once

#include <string>

// Loads the project at path; a missing or empty file leaves an empty project and succeeds.
// Returns false when the file exists but could not be read (it must then not be saved over).
bool LoadProject(const std::string& path);
// Saves the project; false (after the "Unable to save the file %s." box) when it failed.
bool SaveProject(const std::string& path);
