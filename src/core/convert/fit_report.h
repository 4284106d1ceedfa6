// Why the colours of a tile conversion do not fit its palette banks, and a few colour merges that
// would make them fit.
//
// A tile is drawn with one bank, so all its colours must be in that bank. Banks kept as they are
// (an existing palette shared with the conversion) take a tile only when they hold all its
// colours; the banks left for new colours are packed with the tiles' colour sets without loss, as
// the conversion packs them. When that fails, the report names the tiles that find no bank and,
// for each, the bank that needs the fewest merges (then the closest) to take it: the tile's colours
// that bank lacks are merged into the nearest colours it holds (or into the tile's other colours
// where a new bank still has room), the closest pairs first.
//
// Colours are 0x00RRGGBB words in the target's precision (the console's 5-bit channels); the
// distance is ColourDistance's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One distinct tile of the conversion and the first place that shows it.
struct FitTile {
    std::string image;              // the image file it was cut from
    int column = 0, row = 0;        // its place in that image, in tiles
    std::vector<uint32_t> colours;  // its distinct opaque colours, in increasing order
};

struct FitProblem {
    std::vector<FitTile> tiles;
    // Banks that stay as they are, numbered from 0: each one's colours in increasing order.
    std::vector<std::vector<uint32_t>> keptBanks;
    int firstNewBank = 0;  // the palette's number of the first bank that can take new colours
    int newBanks = 0;      // how many banks can take new colours
    int perBank = 15;      // the colours a bank holds besides its transparent entry
};

// Pixels of colour `from` in the tiles named become colour `into`.
struct ColourMerge {
    uint32_t from = 0, into = 0;
    int32_t distance = 0;
    bool operator==(const ColourMerge&) const = default;
};

// A tile that finds no bank, and the bank that the merges give it.
struct BrokenTile {
    int tile = 0;                   // index in FitProblem::tiles
    int bank = -1;                  // the palette's number of the bank, -1 when no bank can take it
    std::vector<uint32_t> missing;  // its colours that bank lacks before the merges
    int held = 0;                   // its colours that bank holds
    std::vector<ColourMerge> merges;  // what makes the tile fit that bank
};

struct FitReport {
    std::vector<BrokenTile> broken;   // in the order of the tiles; empty when the colours fit
    std::vector<ColourMerge> merges;  // the broken tiles' merges, each pair once, the closest first
    bool Fits() const { return broken.empty(); }
};

FitReport FindFitReport(const FitProblem& problem);
