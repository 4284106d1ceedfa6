// Whole conversions as a Makefile runs them: the time of the real program, from start to exit,
// converting generated images, each beside the time to decode the same PNG in this process.
//
// Reference points measured on this machine for the field's standard converter: a 512x512 photo
// to 8-bit tiles, map and 256-colour palette 0.43 s; a 240x160 photo 0.044 s; a 512x512
// 16-colour image to 4-bit tiles 0.42 s; a 240x160 image whose tiles come from 4 colour sets,
// packed into 4 banks without loss, 0.08 s.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "spawn_program.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "convert/image_codecs/image_codecs.h"

namespace {
uint32_t Rgb(int r, int g, int b) {
    auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

using Picture = std::function<uint32_t(int x, int y)>;

// Smooth shapes with noise, as a photograph.
Picture Photo(int width, int height, unsigned seed) {
    auto noise = std::make_shared<std::vector<int>>(static_cast<size_t>(width) * height);
    std::mt19937 random(seed);
    for (int& n : *noise) {
        n = static_cast<int>(random() % 25) - 12;
    }
    return [=](int x, int y) {
        double fx = x / static_cast<double>(width), fy = y / static_cast<double>(height);
        int n = (*noise)[static_cast<size_t>(y) * width + x];
        return Rgb(static_cast<int>(128 + 110 * std::sin(fx * 7 + fy * 3)) + n,
                   static_cast<int>(128 + 110 * std::sin(fy * 5 + fx * fx * 4)) + n,
                   static_cast<int>(128 + 110 * std::cos(fx * 4 - fy * 6)) - n);
    };
}

// 16 colours in soft blobs.
Picture SixteenColours(int width, int height) {
    Picture photo = Photo(width, height, 5);
    return [=](int x, int y) {
        uint32_t c = photo(x, y);
        return Rgb(((c >> 16) & 0xFF) / 128 * 200 + 20, ((c >> 8) & 0xFF) / 128 * 180 + 40,
                   (c & 0xFF) / 64 * 70 + 10);
    };
}

// Pixel art: 24 different 8x8 tiles repeated over the picture, as a level's background.
Picture PixelArt() {
    return [](int x, int y) {
        int tile = ((x / 8) * 7 + (y / 8) * 3 + (x / 64) * (y / 64)) % 24;
        int cx = x % 8, cy = y % 8;
        bool on = ((cx * (tile + 1) + cy * (tile + 3)) >> 2) & 1;
        return on ? Rgb(tile * 10, 200 - tile * 5, 60) : Rgb(20, 40 + tile * 4, 120);
    };
}

// Tiles each drawn from one of 4 disjoint sets of 15 colours.
Picture FourColourSets() {
    return [](int x, int y) {
        int tile = (y / 8) * 30 + x / 8;
        int set = (tile * 7 + tile / 5) % 4, c = (x * 3 + y * 5 + tile) % 15;
        return Rgb(set * 64 + 8 * (c % 4), 8 * (c / 4) + 100, 255 - set * 60);
    };
}

// A sprite sheet: 48 tile patterns of 12 colours in two colour sets, each drawn mirrored one of
// four ways, so that most tiles are another tile's mirror image or the same pixels in other
// colours.
Picture MirroredSheet() {
    return [](int x, int y) {
        int tile = (y / 8) * 64 + x / 8;
        int pattern = (tile * 7 + tile / 9) % 48, flip = (tile * 5 + tile / 3) % 4;
        int set = (x / 8) % 2;
        int cx = flip & 1 ? 7 - x % 8 : x % 8, cy = flip & 2 ? 7 - y % 8 : y % 8;
        int c = (cx * (pattern % 5 + 1) + cy * (pattern / 5 + 2) + pattern) % 12;
        return set ? Rgb(20 + c * 18, 90, 200 - c * 10) : Rgb(200, 20 + c * 18, 40 + c * 6);
    };
}

std::string Png(int width, int height, const Picture& picture) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<size_t>(y) * width + x] = picture(x, y);
        }
    }
    return EncodePng(PixelView{pixels.data(), width, width, height}, false).value();
}

struct Fixture {
    std::filesystem::path folder;
    Fixture() {
        folder = std::filesystem::temp_directory_path() /
                 ("tessellatrix-bench-conversion-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        Write("photo512.png", Png(512, 512, Photo(512, 512, 1)));
        Write("photo240.png", Png(240, 160, Photo(240, 160, 2)));
        Write("colours16.png", Png(512, 512, SixteenColours(512, 512)));
        Write("photo1024.png", Png(1024, 1024, Photo(1024, 1024, 3)));
        Write("pixelart1024.png", Png(1024, 1024, PixelArt()));
        Write("sets240.png", Png(240, 160, FourColourSets()));
        Write("sheet512.png", Png(512, 512, MirroredSheet()));
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// Runs the program in the fixture's folder; aborts when it fails (a command the program refuses
// would measure nothing).
void RunProgram(const std::string& command) {
    if (!SpawnProgram(Data().folder, {"bench.kpj", command})) {
        std::abort();
    }
}

void Convert(benchmark::State& state, const std::string& command) {
    Data();
    for (auto _ : state) {
        RunProgram(command);
    }
}

void Decode(benchmark::State& state, const std::string& file) {
    std::string bytes = Data().Read(file);
    for (auto _ : state) {
        auto image = DecodePng(bytes, uint64_t{1} << 32);
        benchmark::DoNotOptimize(image);
    }
}

#define CONVERSION(name, file, command)                                          \
    void name(benchmark::State& state) {                                         \
        Convert(state, command);                                                 \
    }                                                                            \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0); \
    void name##_decode(benchmark::State& state) {                                \
        Decode(state, file);                                                     \
    }                                                                            \
    BENCHMARK(name##_decode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

// A 512x512 photo has some 4000 different tiles: more than a 16-bit text map names (1024), so
// its map takes 32-bit entries, and with several banks it is converted without a map.
CONVERSION(Photo512To8BitTiles, "photo512.png", "-tset src=photo512 col=256 mapmode=32")
CONVERSION(Photo240To8BitTiles, "photo240.png", "-tset src=photo240 col=256")
CONVERSION(Photo512To4Bit16Colours, "photo512.png",
           "-tset src=photo512 dst=photo512_4 +16c mapmode=32")
CONVERSION(SixteenColours512To4BitTiles, "colours16.png", "-tset src=colours16 +16c mapmode=32")
CONVERSION(Photo1024To8BitBitmap, "photo1024.png", "-bmp src=photo1024 col=256")
CONVERSION(PixelArt1024To4BitTiles, "pixelart1024.png", "-tset src=pixelart1024 +16c")
CONVERSION(ColourSets240To4Banks, "sets240.png", "-tset src=sets240 +16c col=64")
CONVERSION(Photo240To16Banks, "photo240.png", "-tset src=photo240 dst=photo240_16 +16c col=255")
CONVERSION(Photo512To16Banks, "photo512.png",
           "-tset src=photo512 dst=photo512_16 +16c col=255 -gmap")
// Merging mirrored tiles and tiles shared between banks, beside the plain merge.
CONVERSION(Sheet512To4BitTiles, "sheet512.png", "-tset src=sheet512 +16c col=32")
CONVERSION(Sheet512To4BitTilesFlip, "sheet512.png", "-tset src=sheet512 +16c col=32 +flip")
CONVERSION(Sheet512To4BitTilesShare, "sheet512.png", "-tset src=sheet512 +16c col=32 +share")
CONVERSION(Sheet512To4BitTilesFlipShare, "sheet512.png",
           "-tset src=sheet512 +16c col=32 +flip +share")
// Mirror bits are in 16-bit text map entries only, so the photo is one that such a map holds.
CONVERSION(Photo240To8BitTilesFlip, "photo240.png", "-tset src=photo240 col=256 +flip")
}  // namespace

BENCHMARK_MAIN();
