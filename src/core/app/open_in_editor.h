// The project elements that the map editor holds as planes, as the main window's commands meet
// them: a command that would remove or replace such an element is refused while the editor is
// open, and the planes keep pointing at their elements when other records leave or join the
// table (a plane names its element by table index, and removals move the later records down).
#pragma once

#include <string>

// "Impossible while the map editor is open. Please close it before." (titled "Error").
void ShowEditorOpenRefusal();
// Whether a plane of the open editor shows project element `index`.
bool OpenInEditor(int index);
// The tree's Delete (key and record menu): refused with the message for an element open in the
// editor, otherwise DeleteElement. False when refused.
bool DeleteCommand(int index);

// Record `index` is about to leave the table: a plane showing it loses its element, planes of
// later records follow them down.
void EditorFollowsRemoval(int index);
// Record `index` joined the table: a plane that lost its element takes it when it names the
// plane's file (a renamed or moved record is removed and added again at the end).
void EditorFollowsAddition(int index);
// A data file moved from oldFile to newFile and the element files that linked to it were
// rewritten: the planes' links that name oldFile (a map's tileset, a tileset's palette) name
// newFile, so saving a plane writes the new link.
void EditorFollowsFileMove(const std::string& oldFile, const std::string& newFile);
