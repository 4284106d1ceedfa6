// The element loaders set the current colour mode, the map type, tile counts and their own texts
// from each file they read. The TMX exchange reads files on the side (a tileset to draw its
// tiles, a map to export it): this keeps those globals as they were, restored when it ends.
#pragma once

#include "formats/element_files.h"
#include "formats/object_list.h"
#include "formats/platform.h"

class KeptLoaderState {
  public:
    KeptLoaderState()
        : files_(ElementFiles), mode_(Platforms.currentMode), list_(ObjectLists.current) {}
    ~KeptLoaderState() { Restore(); }
    KeptLoaderState(const KeptLoaderState&) = delete;
    KeptLoaderState& operator=(const KeptLoaderState&) = delete;

    void Restore() const {
        ElementFiles = files_;
        Platforms.currentMode = mode_;
        ObjectLists.current = list_;
    }

  private:
    ElementFilesState files_;
    int mode_;
    ObjectList* list_;
};
