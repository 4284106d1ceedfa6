#include "convert/palette_reduction/wu_quantizer.h"

#include <algorithm>
#include <array>

namespace {
// The moments of one cell: pixels, their channel sums and their squared norms.
struct Cell {
    int64_t weight = 0, red = 0, green = 0, blue = 0;
    double squares = 0;

    void Add(const Cell& other) {
        weight += other.weight;
        red += other.red;
        green += other.green;
        blue += other.blue;
        squares += other.squares;
    }
};

// Cumulative moments over the cube, one cell more than the side along each axis so that every
// box sum is eight look-ups. A cell's moments lie together, so that each look-up reads them all
// at once.
struct Moments {
    int32_t side = 0;  // cells per axis, plus the zero cell
    std::vector<Cell> cells;

    size_t At(int32_t r, int32_t g, int32_t b) const {
        return (size_t(r) * size_t(side) + size_t(g)) * size_t(side) + size_t(b);
    }
};

// Lower bounds are exclusive, upper bounds inclusive (cells 1..side-1).
struct Box {
    std::array<int32_t, 3> low{}, high{};
    double variance = 0;
};

template <typename T>
T Volume(T Cell::*moment, const Moments& grid, const Box& box) {
    const auto& lo = box.low;
    const auto& hi = box.high;
    const std::vector<Cell>& m = grid.cells;
    return m[grid.At(hi[0], hi[1], hi[2])].*moment - m[grid.At(hi[0], hi[1], lo[2])].*moment -
           m[grid.At(hi[0], lo[1], hi[2])].*moment + m[grid.At(hi[0], lo[1], lo[2])].*moment -
           m[grid.At(lo[0], hi[1], hi[2])].*moment + m[grid.At(lo[0], hi[1], lo[2])].*moment +
           m[grid.At(lo[0], lo[1], hi[2])].*moment - m[grid.At(lo[0], lo[1], lo[2])].*moment;
}

struct Sums {
    int64_t weight = 0, red = 0, green = 0, blue = 0;
    double Spread() const {
        if (weight == 0) {
            return 0;
        }
        double r = double(red), g = double(green), b = double(blue);
        // The squared length of the summed colour over the weight: the part of the sum of squares
        // that the mean accounts for.
        return (r * r + g * g + b * b) / double(weight);
    }
};

Sums SumsOf(const Moments& grid, const Box& box) {
    return Sums{Volume(&Cell::weight, grid, box), Volume(&Cell::red, grid, box),
                Volume(&Cell::green, grid, box), Volume(&Cell::blue, grid, box)};
}

double VarianceOf(const Moments& grid, const Box& box) {
    Sums sums = SumsOf(grid, box);
    return Volume(&Cell::squares, grid, box) - sums.Spread();
}

int32_t Channel(uint32_t word, int shift) {
    return int32_t((word >> shift) & 0xFF);
}

// The cube covers only the colours' own range, so a bank's few colours need few cells.
struct Cube {
    std::array<int32_t, 3> low{};  // the darkest level of red, green and blue
    int32_t shift = 0;             // levels per cell: 1 << shift
    int32_t side = 0;
};

Moments BuildMoments(const WeightedColours& colours, const Cube& cube) {
    Moments grid;
    const int32_t side = cube.side, shift = cube.shift;
    grid.side = side;
    grid.cells.assign(size_t(side) * size_t(side) * size_t(side), Cell{});
    for (size_t i = 0; i < colours.colours.size(); ++i) {
        uint32_t c = colours.colours[i];
        int64_t w = colours.weights[i];
        int32_t r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
        Cell& cell =
            grid.cells[grid.At(((r - cube.low[0]) >> shift) + 1, ((g - cube.low[1]) >> shift) + 1,
                               ((b - cube.low[2]) >> shift) + 1)];
        cell.weight += w;
        cell.red += w * r;
        cell.green += w * g;
        cell.blue += w * b;
        cell.squares += double(w) * double(r * r + g * g + b * b);
    }
    // Prefix sums along each axis in turn.
    for (int axis = 0; axis < 3; ++axis) {
        for (int32_t r = 1; r < side; ++r) {
            for (int32_t g = 1; g < side; ++g) {
                for (int32_t b = 1; b < side; ++b) {
                    size_t before = axis == 0   ? grid.At(r - 1, g, b)
                                    : axis == 1 ? grid.At(r, g - 1, b)
                                                : grid.At(r, g, b - 1);
                    grid.cells[grid.At(r, g, b)].Add(grid.cells[before]);
                }
            }
        }
    }
    return grid;
}

// Cuts `box` where the two halves keep the most of the spread; false when no axis can be cut
// into two non-empty halves.
bool Cut(const Moments& grid, Box& box, Box& other) {
    const Sums whole = SumsOf(grid, box);
    double bestGain = -1;
    int bestAxis = -1;
    int32_t bestCut = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // The cell at the cut goes to the lower half, so stopping before the high bound leaves a
        // cell for the upper one. An axis one cell wide offers no cut.
        for (int32_t cut = box.low[axis] + 1; cut < box.high[axis]; ++cut) {
            Box lower = box;
            lower.high[axis] = cut;
            Sums half = SumsOf(grid, lower);
            Sums rest{whole.weight - half.weight, whole.red - half.red, whole.green - half.green,
                      whole.blue - half.blue};
            if (half.weight == 0 || rest.weight == 0) {
                continue;
            }
            // The sum of squares is the same wherever the box is cut, so the largest total spread
            // leaves the smallest error.
            double gain = half.Spread() + rest.Spread();
            if (gain > bestGain) {
                bestGain = gain;
                bestAxis = axis;
                bestCut = cut;
            }
        }
    }
    if (bestAxis < 0) {
        return false;
    }
    other = box;
    box.high[bestAxis] = bestCut;
    other.low[bestAxis] = bestCut;
    return true;
}

uint32_t MeanOf(const Sums& sums) {
    auto mean = [&](int64_t total) {
        // Rounds halves up in integers: a total of 5 with weight 2 gives (10 + 2) / 4 = 3. The
        // weight must not be 0; WuPalette checks that.
        return uint32_t((2 * total + sums.weight) / (2 * sums.weight));
    };
    return 0xFF000000u | mean(sums.red) << 16 | mean(sums.green) << 8 | mean(sums.blue);
}
}  // namespace

std::vector<uint32_t> WuPalette(const WeightedColours& colours, int32_t wanted) {
    std::vector<uint32_t> palette;
    if (wanted < 1 || colours.colours.empty()) {
        return palette;
    }
    Cube cube;
    cube.low = {255, 255, 255};
    int32_t range = 0;
    std::array<int32_t, 3> high{};
    static constexpr int kShifts[3] = {16, 8, 0};
    for (uint32_t c : colours.colours) {
        for (int axis = 0; axis < 3; ++axis) {
            cube.low[axis] = std::min(cube.low[axis], Channel(c, kShifts[axis]));
            high[axis] = std::max(high[axis], Channel(c, kShifts[axis]));
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        range = std::max(range, high[axis] - cube.low[axis]);
    }
    // Widens the cells until at most 64 cover the widest channel: a range of 255 ends at shift 2
    // with side 65, while a range of 63 keeps shift 0.
    while ((range >> cube.shift) > 63) {
        ++cube.shift;
    }
    cube.side = (range >> cube.shift) + 2;
    const int32_t side = cube.side;
    const Moments grid = BuildMoments(colours, cube);
    std::vector<Box> boxes(1);
    boxes[0].high = {side - 1, side - 1, side - 1};
    boxes[0].variance = VarianceOf(grid, boxes[0]);
    while (int32_t(boxes.size()) < wanted) {
        // The box with the most squared error is cut next (the first one on ties).
        size_t worst = 0;
        for (size_t i = 1; i < boxes.size(); ++i) {
            if (boxes[i].variance > boxes[worst].variance) {
                worst = i;
            }
        }
        if (boxes[worst].variance <= 0) {
            break;
        }
        Box other;
        if (!Cut(grid, boxes[worst], other)) {
            // All its colours lie in one cell, though they may still differ. Without the 0 the
            // same box would be picked again for ever.
            boxes[worst].variance = 0;
            continue;
        }
        boxes[worst].variance = VarianceOf(grid, boxes[worst]);
        other.variance = VarianceOf(grid, other);
        boxes.push_back(other);
    }
    for (const Box& box : boxes) {
        Sums sums = SumsOf(grid, box);
        if (sums.weight > 0) {
            palette.push_back(MeanOf(sums));
        }
    }
    return palette;
}
