/*
 * Searches the element table for another record that already has a wanted name, and shows an error
 * box at the first one found. The result only tells the caller to give up the rename: no record is
 * changed here.
 */
#include "project/name_clash.h"

#include "base/host.h"
#include "project/elements.h"

bool RefuseTakenElementName(int index, ElementType type, const std::string& name) {
    for (int other = 0; other < Project.count(); ++other) {
        const Element& record = Project[other];
        // The record being renamed is skipped, so keeping its own name is no clash. Names clash
        // only within one type: a map and a tileset may both be "hero".
        if (other != index && !record.IsFolder() && record.Type() == type && record.name == name) {
            ShowMessageBox("Error",
                           "The name " + name + " is already taken by another " +
                               TypeNameEnglish(type) + ": please choose another one.",
                           MsgButtons::Ok, MsgIcon::Error);
            return true;
        }
    }
    return false;
}

bool RefuseTakenFolderName(int index, const std::string& name) {
    for (int other = 0; other < Project.count(); ++other) {
        const Element& record = Project[other];
        // Complete names are compared, so Rep1\Test and Rep2\Test can stand side by side.
        if (other != index && record.IsFolder() && record.name == name) {
            ShowMessageBox("Error",
                           "This folder name already exists in directory " + record.folder +
                               ".\nPlease use another name. Or if you really want to use the same "
                               "name, write a special name then a slash to differency them.\nFor "
                               "example Rep1\\Test and Rep2\\Test are displayed Test but "
                               "identified by their complete name.",
                           MsgButtons::Ok, MsgIcon::Error);
            return true;
        }
    }
    return false;
}
