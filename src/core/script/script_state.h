// The state shared by every script run, nested ones included, and the text a script is read
// from when it comes from a file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A script file opened "as text": its whole text with each CR LF taken as LF, and a read position.
// Commands that read the lines after their own statement (format and model definitions) read
// them from ScriptState.currentFile with ReadLine; the run loop then goes on after those lines.
class ScriptFile {
  public:
    ScriptFile() = default;
    // text is already "as text" (see TextFromFile); reading starts at position.
    ScriptFile(std::string path, std::string text, size_t position = 0);

    // Opens a file for reading as text (the path goes through ResolvePath); nothing when it
    // cannot be read.
    static std::optional<ScriptFile> Open(const std::string& path);

    // Reads like fgets with a buffer of maxChars + 1 bytes: up to maxChars characters, up to and
    // including the next line break. False when nothing is left. endMet tells whether the end of
    // the file was reached while reading (a last line without a line break).
    bool ReadLine(std::string& line, size_t maxChars, bool* endMet = nullptr);
    bool AtEnd() const { return position_ >= text_.size(); }

    const std::string& path() const { return path_; }
    size_t position() const { return position_; }
    const std::string& text() const { return text_; }

  private:
    std::string path_;
    std::string text_;
    size_t position_ = 0;
};

struct ScriptStateValues {
    // 0 running; 1 end the script (end, return, a msgbox cancelled without a label); 2 end the
    // script and quit the program (quit).
    int32_t stopCode = 0;
    // 1 when a run starts; set by return. Event callers read it after their run.
    int32_t returnValue = 1;
    // While set, statements are only scanned for this label (lower case).
    std::optional<std::string> labelSought;
    // The file being read, or null when the script comes from memory.
    ScriptFile* currentFile = nullptr;
    // The 0-based index written in the statement being executed (maps[2] gives 1); 0 without one.
    int32_t currentIndex = 0;
    // How many include and do runs are nested inside each other now.
    int32_t nestingDepth = 0;
    // How many include and do runs the outermost script has started so far.
    int32_t nestedRuns = 0;
    // Set by statements that change what the bits window shows; the window is refreshed once at
    // the end of the run.
    bool bitsRefreshPending = false;
};

extern ScriptStateValues ScriptState;

// The windows a script reaches, set by the desktop module. Without them (the batch modes, where
// no window exists) the statements that would act on those windows do nothing.
struct ScriptWindowHooks {
    std::function<void(bool visible)> setMainWindowVisible;  // visible, and the end of every run
    std::function<void(bool enabled)> setTreeReactions;      // off while a script runs
    std::function<void()> refreshBitsWindow;                 // see bitsRefreshPending
};

extern ScriptWindowHooks ScriptWindows;

// Nesting bound of include and do.
constexpr int32_t kMaxScriptNesting = 64;
// Bound of the include and do runs of one outermost script: a file that includes itself twice
// would otherwise run 2^64 times.
constexpr int32_t kMaxNestedRuns = 4096;
// A statement holds at most this many characters.
constexpr size_t kMaxStatementLength = 999;

void ResetScriptState();
