// Colour quality and time of every reduction method, measured as the console shows the result:
// the real program converts each picture, the written palette, tiles and map are read back
// through the element loaders, and the screen they make is compared with the source picture,
// both cut to 5 bits per channel. The counter "dB" is that PSNR, with each 5-bit level shown at 8
// bits as level x 8 against the peak 255, as the field's figures for these images were measured;
// "blurred" is the same PSNR after both pictures went through a Gaussian low-pass of sigma 1
// pixel (edges repeated), which is how the eye sees a dither; "tiles" counts the stored tiles.
// The time is the whole process, start to exit, as a Makefile runs it.
//
// Pictures: generated photos of 240 x 160 and 512 x 512, and every PNG of the folder named by
// TESSELLATRIX_QUALITY_IMAGES (the shared benchmark images, for instance).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "spawn_program.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "convert/image_codecs/image_codecs.h"
#include "formats/element_files.h"
#include "formats/placeholders.h"
#include "project/elements.h"

namespace {
namespace fs = std::filesystem;

uint32_t Rgb(int r, int g, int b) {
    auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// Smooth shapes, fine texture and noise, as a photograph.
std::string Photo(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double fx = x / static_cast<double>(width), fy = y / static_cast<double>(height);
            int n = static_cast<int>(random() % 17) - 8;
            double texture = 18 * std::sin(x * 0.7) * std::cos(y * 0.45);
            pixels[static_cast<size_t>(y) * width + x] =
                Rgb(static_cast<int>(120 + 100 * std::sin(fx * 6 + fy * 2) + texture) + n,
                    static_cast<int>(110 + 90 * std::sin(fy * 4 + fx * fx * 5)) + n,
                    static_cast<int>(100 + 80 * std::cos(fx * 3 - fy * 7) - texture) - n);
        }
    }
    return EncodePng(PixelView{pixels.data(), width, width, height}, false).value();
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ProjectText(int method) {
    return "#Fichier de projet Tessellatrix\r\n\r\n .section infos\r\n  convert.mode = " +
           std::to_string(method) +
           "\r\n  End\r\n\r\n .section files\r\n End\r\n\r\n .section data\r\n  End\r\n";
}

struct Fixture {
    fs::path folder;
    std::vector<std::string> pictures;  // names without ".png"
    Fixture() {
        folder =
            fs::temp_directory_path() / ("tessellatrix-bench-colour-" + std::to_string(getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "photo-240x160.png", std::ios::binary) << Photo(240, 160, 7);
        std::ofstream(folder / "photo-512.png", std::ios::binary) << Photo(512, 512, 8);
        pictures = {"photo-240x160", "photo-512"};
        if (const char* shared = std::getenv("TESSELLATRIX_QUALITY_IMAGES")) {
            std::vector<fs::path> found;
            for (const auto& entry : fs::directory_iterator(shared)) {
                if (entry.path().extension() == ".png") {
                    found.push_back(entry.path());
                }
            }
            std::sort(found.begin(), found.end());
            for (const fs::path& file : found) {
                fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
                pictures.push_back(file.stem().string());
            }
        }
        for (int method = 0; method < 4; ++method) {
            std::ofstream(folder / ("m" + std::to_string(method) + ".kpj"), std::ios::binary)
                << ProjectText(method);
        }
        ResetProgramState();
        // A map file names its tileset relative to the project's folder.
        fs::current_path(folder);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// Runs the program in the fixture's folder; false when it fails.
bool RunProgram(const std::string& project, const std::string& command) {
    return SpawnProgram(Data().folder, {project, command});
}

int ReadTileCount(const std::string& name) {
    std::vector<uint32_t> tiles;
    return LoadTileset(CurrentElementFormat(), nullptr, tiles, name + ".til.c", false).tiles;
}

// The screen the written files make, 5-bit channels as 0x00RRGGBB words; empty when a file
// could not be read. Index 0 shows the backdrop, palette entry 0.
std::vector<uint32_t> Screen(const std::string& name, bool fourBit, bool wholeNumbers, int width,
                             int height) {
    const fs::path base = name;
    PaletteEntries entries{};
    const int colours =
        LoadPaletteScaled(CurrentElementFormat(), entries, base.string() + ".pal.c", true).colours;
    std::vector<uint32_t> tiles;
    const int tileCount =
        LoadTileset(CurrentElementFormat(), nullptr, tiles, base.string() + ".til.c", false).tiles;
    Element record;
    record.flags = TYPE_MAP;
    record.file = base.string() + ".map.c";
    record.name = "read back";
    AppendElement(record);
    std::vector<uint32_t> map, mapTiles;
    const ElementReading mapped =
        LoadMap(CurrentElementFormat(), nullptr, mapTiles, map, Project[Project.count() - 1]);
    Project.records.pop_back();
    const int mapWidth = mapped.width;
    if (colours <= 0 || tileCount <= 0 || !mapped.read || mapWidth * 8 < width) {
        return {};
    }
    std::vector<uint32_t> screen(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t entry = map[static_cast<size_t>(y / 8) * mapWidth + x / 8];
            // Text map entries of the 4-bit mode hold the bank above the tile number (no mirror
            // bits are written); 32-bit entries hold the whole tile number.
            const bool banked = fourBit && !wholeNumbers;
            uint32_t tile = banked ? entry & 0x3FF : entry, bank = banked ? entry >> 12 : 0;
            if (tile >= static_cast<uint32_t>(tileCount)) {
                return {};
            }
            uint32_t value = tiles[tile * 64 + static_cast<size_t>(y % 8) * 8 + x % 8];
            uint32_t index = value == 0 ? 0 : bank * 16 + value;
            screen[static_cast<size_t>(y) * width + x] = entries[index] & 0xFFFFFF;
        }
    }
    return screen;
}

// One channel of a picture as 5-bit levels.
std::vector<double> Plane(const std::vector<uint32_t>& pixels, int shift, bool eightBit) {
    std::vector<double> plane(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        int level = static_cast<int>((pixels[i] >> shift) & 0xFF);
        plane[i] = eightBit ? level >> 3 : level;
    }
    return plane;
}

// The Gaussian low-pass of sigma 1 pixel, taps to three sigmas, edges repeated.
std::vector<double> Blurred(const std::vector<double>& plane, int width, int height) {
    double taps[7], sum = 0;
    for (int i = -3; i <= 3; ++i) {
        taps[i + 3] = std::exp(-0.5 * i * i);
        sum += taps[i + 3];
    }
    std::vector<double> across(plane.size()), out(plane.size());
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<double>& in = pass == 0 ? plane : across;
        std::vector<double>& to = pass == 0 ? across : out;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double value = 0;
                for (int i = -3; i <= 3; ++i) {
                    int sx = pass == 0 ? std::clamp(x + i, 0, width - 1) : x;
                    int sy = pass == 0 ? y : std::clamp(y + i, 0, height - 1);
                    value += taps[i + 3] / sum * in[static_cast<size_t>(sy) * width + sx];
                }
                to[static_cast<size_t>(y) * width + x] = value;
            }
        }
    }
    return out;
}

double Psnr(const DecodedImage& source, const std::vector<uint32_t>& screen, bool blurred) {
    if (screen.size() != source.pixels.size()) {
        return 0;
    }
    double squared = 0;
    for (int shift : {16, 8, 0}) {
        std::vector<double> a = Plane(source.pixels, shift, true), b = Plane(screen, shift, false);
        if (blurred) {
            a = Blurred(a, source.width, source.height);
            b = Blurred(b, source.width, source.height);
        }
        for (size_t i = 0; i < a.size(); ++i) {
            squared += (a[i] - b[i]) * (a[i] - b[i]);
        }
    }
    if (squared < 1e-9) {
        return 99;
    }
    return 10 *
           std::log10(255.0 * 255.0 * 3.0 * static_cast<double>(screen.size()) / (64 * squared));
}

struct Case {
    const char* name;
    const char* options;
    bool fourBit;
};
const Case kCases[] = {{"8bit256", "col=256", false},
                       {"4bit16", "+16c col=16", true},
                       {"banks64", "+16c col=64", true},
                       {"banks240", "+16c col=240", true}};

// A 16-bit text map names 1024 tiles. A picture of more positions is converted with 32-bit
// entries (whole tile numbers) when it takes one bank; with several banks no map layout holds
// both the banks and the numbers, and the program refuses it.
constexpr int kTextMapTiles = 1024;

// The dithering of a conversion: none, or the dither= token's value.
const char* const kDithers[] = {"none", "floyd", "ord4", "ord8"};

void Convert(benchmark::State& state, const std::string& picture, const Case& c, int method,
             const std::string& dither) {
    std::optional<DecodedImage> source =
        DecodePng(ReadFile(Data().folder / (picture + ".png")), uint64_t{1} << 32);
    if (!source) {
        state.SkipWithError("the picture cannot be decoded");
        return;
    }
    const bool manyTiles = (source->width + 7) / 8 * ((source->height + 7) / 8) > kTextMapTiles;
    const bool banks = std::string(c.name).starts_with("banks");
    const bool wholeNumbers = manyTiles && !banks;
    const std::string destination =
        picture + "_" + c.name + "_m" + std::to_string(method) + "_" + dither;
    const std::string project = "m" + std::to_string(method) + ".kpj";
    const std::string command = "-tset src=" + picture + " dst=" + destination + " " +
                                std::string(c.options) + " dither=" + dither +
                                (wholeNumbers ? " mapmode=32" : "");
    for (auto _ : state) {
        if (!RunProgram(project, command)) {
            state.SkipWithError(manyTiles && banks
                                    ? "refused: more tiles than a text map names, in banks"
                                    : "the conversion failed");
            return;
        }
    }
    std::vector<uint32_t> screen =
        Screen(destination, c.fourBit, wholeNumbers, source->width, source->height);
    if (screen.empty()) {
        state.SkipWithError("the written files cannot be read back");
        return;
    }
    state.counters["dB"] = Psnr(*source, screen, false);
    state.counters["blurred"] = Psnr(*source, screen, true);
    state.counters["tiles"] = ReadTileCount(destination);
}

void Decode(benchmark::State& state, const std::string& picture) {
    std::string bytes = ReadFile(Data().folder / (picture + ".png"));
    for (auto _ : state) {
        auto image = DecodePng(bytes, uint64_t{1} << 32);
        benchmark::DoNotOptimize(image);
    }
}

// On a machine shared with other work the fastest run says most about the program itself
// (run with --benchmark_repetitions=N).
double Fastest(const std::vector<double>& times) {
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

const char* const kMethods[] = {"normal", "dithered", "optimal", "best"};

void RegisterAll() {
    for (const std::string& picture : Data().pictures) {
        benchmark::RegisterBenchmark(("decode/" + picture).c_str(),
                                     [picture](benchmark::State& s) { Decode(s, picture); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (const Case& c : kCases) {
            for (const std::string dither : kDithers) {
                for (int method = 0; method < 4; ++method) {
                    // Ordered dithering is measured with the best method only.
                    if (dither.starts_with("ord") && method != 3) {
                        continue;
                    }
                    std::string name =
                        picture + "/" + c.name + "/" + kMethods[method] + "/" + dither;
                    benchmark::RegisterBenchmark(
                        name.c_str(),
                        [picture, &c, method, dither](benchmark::State& s) {
                            Convert(s, picture, c, method, dither);
                        })
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->MinTime(0.3)
                        ->ComputeStatistics("min", Fastest);
                }
            }
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
