// What the editor window's source files share: where its pictures are drawn and the period of
// its frame timer.
#pragma once

#include <QRect>

struct EditorLayout;
struct MapEditor;

// Where the view, the splitter and the pattern panel are drawn.
struct PictureRects {
    QRect view, splitter, panel;
};
PictureRects PicturesOf(const EditorLayout& layout, const MapEditor& editor);

// editor.Timing in milliseconds; 0 would run frames back to back and take a whole core, so
// the shortest period is 1 ms.
int FramePeriod();
