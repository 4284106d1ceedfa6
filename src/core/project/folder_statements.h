// The script statements of the default folders: the `folders` object with one text per element
// type, and the `deffolder` array that addresses the same slots by number.
#pragma once

// Registers them (once; again does nothing). They point into Elements, so the element table's
// own file calls this right after constructing it.
void RegisterFolderStatements();
