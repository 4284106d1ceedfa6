// The BIOS compressions of converted art: the size each kind makes of the 4-bit tiles and the map
// of a picture (counters "unpacked" and "packed", in bytes, header and word padding included) and
// the time it takes. The pictures are a generated photo-like one and, with
// TESSELLATRIX_QUALITY_IMAGES set to a folder, its PNG files; each is converted by the real
// program to raw binary files (+bin) twice: +16c col=16, and +16c col=64 with an empty first
// tile (convert.firsttileempty), the request whose tiles match the field's standard converter's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "convert/image_codecs/image_codecs.h"
#include "formats/console_compression/console_compression.h"
#include "spawn_program.h"

namespace {
namespace fs = std::filesystem;

// A smooth picture with noise, as a photo gives.
std::string PhotoPng(int width, int height) {
    std::mt19937 random(5);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t r = uint32_t(128 + 100 * ((x * 3 + y) % 97) / 97 + random() % 9);
            const uint32_t g = uint32_t(60 + (x * y) % 120 + random() % 9);
            const uint32_t b = uint32_t(200 - y + random() % 9) & 0xFF;
            pixels[size_t(y) * width + x] = 0xFF000000u | (r & 0xFF) << 16 | (g & 0xFF) << 8 | b;
        }
    }
    return EncodePng(PixelView{pixels.data(), width, width, height}, false).value_or("");
}

std::vector<uint8_t> FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Array {
    std::string name;  // picture/request/til or map
    std::vector<uint8_t> bytes;
};

std::vector<Array> ConvertedArrays(const fs::path& folder) {
    std::vector<std::string> pictures = {"photo-240x160"};
    std::ofstream(folder / "photo-240x160.png", std::ios::binary) << PhotoPng(240, 160);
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
    const struct {
        const char* name;
        const char* statements;
    } requests[] = {
        {"col16", "conv tset src=%s +16c col=16 dst=%s.a +bin"},
        {"col64", "convert.firsttileempty 1; conv tset src=%s +16c col=64 dst=%s.b +bin"},
    };
    std::vector<Array> arrays;
    for (const std::string& picture : pictures) {
        for (const auto& request : requests) {
            std::string statements = request.statements;
            for (size_t at; (at = statements.find("%s")) != std::string::npos;) {
                statements.replace(at, 2, picture);
            }
            const std::string base = picture + (request.name[3] == '1' ? ".a" : ".b");
            const std::string project = picture + request.name + ".kpj";
            if (!SpawnProgram(folder, {project, statements})) {
                continue;
            }
            for (const char* kind : {"til", "map"}) {
                arrays.push_back({picture + "/" + request.name + "/" + kind,
                                  FileBytes(folder / (base + "." + kind + ".bin"))});
            }
        }
    }
    return arrays;
}

void Compress(benchmark::State& state, const std::vector<uint8_t>& bytes, ConsoleCompression kind) {
    size_t packed = 0;
    for (auto _ : state) {
        std::optional<std::vector<uint8_t>> stream = CompressForConsole(kind, bytes);
        packed = stream ? stream->size() : 0;
        benchmark::DoNotOptimize(packed);
    }
    state.counters["unpacked"] = double(bytes.size());
    state.counters["packed"] = double(packed);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
}  // namespace

int main(int argc, char** argv) {
    const fs::path folder =
        fs::temp_directory_path() / ("tessellatrix-bench-compression-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::vector<Array> arrays = ConvertedArrays(folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    const struct {
        const char* name;
        ConsoleCompression kind;
    } kinds[] = {{"lz77", ConsoleCompression::Lz77},
                 {"rle", ConsoleCompression::RunLength},
                 {"huff4", ConsoleCompression::Huffman4},
                 {"huff8", ConsoleCompression::Huffman8}};
    for (const Array& array : arrays) {
        for (const auto& kind : kinds) {
            benchmark::RegisterBenchmark((array.name + "/" + kind.name).c_str(), Compress,
                                         array.bytes, kind.kind)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
