// The engine's only way to reach a person: message boxes, notices, file dialogs, opening
// documents, the trash, starting programs and progress of long work. The desktop module, the
// console (batch modes) and the tests each install their own Host; the engine never prints or
// opens a window.
//
// All texts given to and returned by a Host are Windows-1252 bytes, the engine's encoding; each
// Host converts them for its display. File names and text from the command line are the system's
// own bytes (UTF-8) inside those texts: the console shows them unchanged (EngineTextToUtf8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageBoxSpec {
    std::string title;
    std::string text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 0;  // 0 for the first button, 1 for the second, 2 for the third
};

struct FileDialogSpec {
    std::string title;
    // Windows-style filter: pairs of description and patterns, e.g. {"Projects", "*.kpj"}.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string initialPath;
    std::string defaultExtension;
};

// A 32-bit surface that text is drawn into: the engine's working bitmap layout (one word per
// pixel, 0xAARRGGBB, rows stored bottom-up: image row y is stored row rows - 1 - y). Drawing
// coordinates have the origin added and are then kept inside the clip, 0 <= x < clipWidth and
// 0 <= y < clipHeight in absolute coordinates.
struct TextSurface {
    uint32_t* pixels = nullptr;  // first stored row (the bottom row of the image)
    int32_t stride = 0;          // words per stored row
    int32_t rows = 0;
    int32_t clipWidth = 0, clipHeight = 0;
    int32_t originX = 0, originY = 0;

    uint32_t* Row(int32_t y) const {
        return pixels + static_cast<ptrdiff_t>(rows - 1 - y) * stride;
    }
};

class Host {
  public:
    virtual ~Host() = default;
    virtual MsgAnswer MessageBox(const MessageBoxSpec& box) = 0;
    // Returns the chosen path, or nothing when the person cancels.
    virtual std::optional<std::string> OpenFileDialog(const FileDialogSpec& dialog) = 0;
    // The open dialog choosing one file or more: the chosen paths, none when the person cancels.
    // The default lets OpenFileDialog choose one.
    virtual std::vector<std::string> OpenFilesDialog(const FileDialogSpec& dialog);
    virtual std::optional<std::string> SaveFileDialog(const FileDialogSpec& dialog) = 0;
    // Opens a document with the desktop's handler; false when nothing could open it.
    virtual bool OpenDocument(const std::string& path) = 0;
    // Moves a file to the trash; false when it could not be moved.
    virtual bool MoveToTrash(const std::string& path) = 0;
    // Starts a program without a shell; argv[0] is looked up on PATH. False when it did not start.
    virtual bool StartProgram(const std::vector<std::string>& argv) = 0;
    // Tells the person a fact that needs no answer (what a derived name became): the console
    // prints it as a line on standard output, the desktop shows it in the status banner.
    virtual void Notice(const std::string& text) = 0;
    // Reports progress of long work (done out of total). Returns false when the person asked to
    // stop; the work then ends as soon as it can.
    virtual bool Progress(const std::string& what, long long done, long long total) = 0;
    // Draws one line of text with its top-left corner at (x, y): the ink takes `colour` (a pixel
    // word 0x00RRGGBB, drawn with the surface's alpha byte left as it was) and the background
    // stays as it is. The default draws the built-in fixed-metrics font (builtin_font.h), so
    // the console and the tests render predictable pixels; the desktop draws its own font.
    virtual void DrawText(const TextSurface& surface, int32_t x, int32_t y, const std::string& text,
                          uint32_t colour);
    // The width in pixels that DrawText gives the text.
    virtual int32_t TextWidth(const std::string& text);
};

// The installed host; a console host until another is installed.
Host& CurrentHost();
// Installs a host (not owned); nullptr restores the console host.
void SetHost(Host* host);

// The box labels as a person reads them ("OK", "Cancel", "Yes", ...).
const char* AnswerLabel(MsgAnswer answer);
std::vector<MsgAnswer> ButtonsOf(MsgButtons buttons);
// The answer of the box's default button (the first button when it names none of them).
MsgAnswer DefaultAnswer(const MessageBoxSpec& box);

// The titles of the boxes that count as errors whatever their icon: internal and format-reading
// errors, and statement errors of scripts ("Erreur d'exécution du script" as Windows-1252 bytes).
inline constexpr char kDebugingTitle[] = "Debuging";
inline constexpr char kScriptErrorTitle[] =
    "Erreur d'ex\xE9"
    "cution du script";

// Shows a box through the current host. Boxes with an error icon, and those titled
// kDebugingTitle or kScriptErrorTitle, are counted so the batch modes can report failure.
MsgAnswer ShowMessageBox(const MessageBoxSpec& box);
// Shorthand for the common forms.
MsgAnswer ShowMessageBox(const std::string& title, const std::string& text,
                         MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                         int defaultButton = 0);

// Tells the person a fact through the current host's Notice; never a box, never an error.
void ShowNotice(const std::string& text);

// The box titled kDebugingTitle with an OK button, for internal and format-reading errors.
void DebugBox(const std::string& text);

// How many error boxes have been shown since the count was last cleared.
int ErrorBoxCount();
void ClearErrorBoxCount();

// While one is alive, ShowMessageBox shows and counts nothing and answers with the box's
// default button: for files the program reads on its own to find out something (which maps use
// a tileset), whose faults are said when the person opens them.
class QuietBoxes {
  public:
    QuietBoxes();
    ~QuietBoxes();
    QuietBoxes(const QuietBoxes&) = delete;
    QuietBoxes& operator=(const QuietBoxes&) = delete;
};
