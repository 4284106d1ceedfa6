/*
 * Gives each fuzz input the same starting point: an emptied temporary folder as the current
 * directory, program state reset, and a host that replies without a person. An InputScope sets
 * this up when built and returns to the starting directory when destroyed. The file helpers take
 * names relative to the current directory, so they belong inside a live scope. The sample helpers
 * build on them: a small picture is converted, its outputs are kept in memory, and project
 * elements are added that point at the written files.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/program_state.h"
#include "base/host.h"
#include "convert/conversion_command.h"
#include "convert/image_codecs/image_codecs.h"
#include "editor/editor.h"
#include "editor/editor_input.h"
#include "project/elements.h"
#include "support/make_element.h"

namespace {
class AnsweringHost : public Host {
  public:
    MsgAnswer MessageBox(const MessageBoxSpec& box) override {
        std::vector<MsgAnswer> buttons = ButtonsOf(box.buttons);
        // The default button serves as an index into the box's buttons; one past the end falls
        // back to the first, so with two buttons an index of 2 gives button 0.
        size_t pick = static_cast<size_t>(box.defaultButton);
        return pick < buttons.size() ? buttons[pick] : buttons.front();
    }
    std::optional<std::string> OpenFileDialog(const FileDialogSpec&) override { return {}; }
    std::optional<std::string> SaveFileDialog(const FileDialogSpec&) override { return {}; }
    bool OpenDocument(const std::string&) override { return false; }
    bool MoveToTrash(const std::string&) override { return false; }
    bool StartProgram(const std::vector<std::string>&) override { return false; }
    bool Progress(const std::string&, long long, long long) override { return true; }
    void Notice(const std::string&) override {}
};

AnsweringHost host;
std::filesystem::path folder;
std::filesystem::path startFolder;

// Leaves the folder before deleting it, so the process does not stand in a directory being
// removed. The error codes keep a failure from throwing during exit.
void RemoveFolder() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(folder, ec);
}

// mkdtemp replaces the six X's in place, so the path must be a writable string. Registering the
// removal here, after the globals exist, makes it run before `folder` is destroyed.
void MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessellatrix-fuzz-XXXXXX");
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    folder = pattern;
    std::atexit(RemoveFolder);
}
// The emptied folder as the current directory, the start-up state and the answering host.
void StartClean() {
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
    std::filesystem::current_path(folder, ec);
    ResetProgramState();
    SetHost(&host);
}
}  // namespace

InputScope::InputScope() {
    // Only the first scope in the process creates the folder; later ones reuse it and empty it.
    // The starting directory must be noted before StartClean moves away from it.
    if (folder.empty()) {
        startFolder = std::filesystem::current_path();
        MakeFolder();
    }
    StartClean();
}

InputScope::~InputScope() {
    std::error_code ec;
    std::filesystem::current_path(startFolder, ec);
}

// The rest is a view into the caller's bytes, valid only as long as they are. A single byte gives
// a pick with an empty rest.
std::optional<PickedInput> SplitPick(const uint8_t* data, size_t size) {
    if (size == 0) {
        return std::nullopt;
    }
    return PickedInput{data[0], AsBytes(data + 1, size - 1)};
}

void WriteInputFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string_view AsBytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

std::string SamplePng() {
    std::vector<uint32_t> pixels(16 * 16);
    const uint32_t colours[] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu};
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Blocks 3 pixels wide and 4 high cycle through the five colours: pixel 87 is row 5,
        // column 7, so 5/4 + 7/3 = 3 picks 0xFF0000FF.
        pixels[i] = colours[(i / 16 / 4 + i % 16 / 3) % 5];
    }
    PixelView view{pixels.data(), 16, 16, 16};
    return EncodePng(view, true).value_or("");
}

void ConvertSample() {
    WriteInputFile("hero.png", SamplePng());
    RunConversionCommand("tset src=hero col=16 +16c");
    RunConversionCommand("bmp src=hero dst=pic col=256");
}

std::string ReadInputFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int AddInputElement(ElementType type, const std::string& name, const std::string& file) {
    AppendElement(MakeElement(type, name, file));
    return Project.count() - 1;
}

std::string SampleListText() {
    return "//Converti avec Tessellatrix par Zendrik\r\n//Liste (\"hero.til.c\", \"\")\r\n"
           "//Taille: 8*8\r\n//M\xE9moire: 32 octets\r\n\r\n"
           "const unsigned int enemies_liste_nbEle=2;\r\n\r\n"
           "const SPRITE_LISTE enemies_liste[]=\t{\r\n\t{1,5,5},\r\n\t{2,3,9},\r\n};\r\n";
}

// The first call empties the folder and resets the program state after converting, so call this
// before writing other files or adding elements.
void WriteSampleFiles() {
    // Converted once; later inputs get the same bytes without a conversion.
    static const std::vector<std::pair<std::string, std::string>> files = [] {
        ConvertSample();
        std::vector<std::pair<std::string, std::string>> bytes;
        for (const char* name : {"hero.til.c", "hero.pal.c", "hero.map.c", "pic.bmp.c"}) {
            bytes.emplace_back(name, ReadInputFile(name));
        }
        StartClean();
        return bytes;
    }();
    for (const auto& [name, bytes] : files) {
        WriteInputFile(name, bytes);
    }
}

EditorSample MakeEditorSample() {
    WriteSampleFiles();
    WriteInputFile("hero2.map.c", ReadInputFile("hero.map.c"));
    WriteInputFile("enemies.lst.c", SampleListText());
    EditorSample sample;
    sample.map = AddInputElement(TYPE_MAP, "hero", "hero.map.c");
    sample.second = AddInputElement(TYPE_MAP, "hero2", "hero2.map.c");
    sample.list = AddInputElement(TYPE_LIST, "enemies", "enemies.lst.c");
    return sample;
}

void DrawEditorFrame() {
    // A view of 64 x 64 buffer pixels at zoom 1: every plane part is drawn, and quickly.
    SetClientSize(kInitialClientWidth - 192, kInitialClientHeight - 192);
    EditorFrame(10, true);
}
