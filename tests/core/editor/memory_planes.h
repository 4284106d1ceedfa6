// Planes made in memory for the editing tools' tests: an open editor whose planes have cells (or
// objects) but no files, tileset or palette. Each starts with its own link list and one undo
// snapshot, as an opened plane does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A map plane of width x height cells of `cell` pixels, every cell `fill`; returns its index.
int AddMemoryMapPlane(int32_t width, int32_t height, int32_t cell = 8, uint32_t fill = 0);
// An object list plane of width x height cells of `cell` pixels, named `name` in the project.
int AddMemoryListPlane(int32_t width, int32_t height, int32_t cell = 8,
                       const std::string& name = "objects");
// Gives every listed plane the same link list.
void LinkMemoryPlanes(const std::vector<int>& planes);
// After cells were set by hand: the history starts again from them, the plane as modified
// (or not) as it was, so that the first undo of a test goes back to these cells.
void StartHistoryFromCells(int plane);
uint32_t& CellOf(int plane, int32_t x, int32_t y);
// A row of cells as text ("1 2 3"), to compare with rows written by hand.
std::string RowText(int plane, int32_t y);
// Every row of the plane as RowText gives it.
std::vector<std::string> Rows(int plane);
// An object at (x, y) of type `value`.
void AddObject(int plane, int32_t x, int32_t y, int32_t value);
int32_t ObjectXOf(int plane, int32_t index);
int32_t ObjectYOf(int plane, int32_t index);
int32_t ObjectValueOf(int plane, int32_t index);

// Gives the plane `blocks` 8 x 8 blocks in the 8-bit mode: every pixel of block n is index
// n + 1, and palette entry i is the opaque colour i << shift.
void GiveNumberedTiles(int plane, int32_t blocks, int32_t shift = 0);
