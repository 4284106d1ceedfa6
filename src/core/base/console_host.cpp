/*
 * Answers the engine's questions to a person without waiting for one, for runs with no window.
 * Texts are turned into UTF-8 on their way to the standard streams, and each line is flushed at
 * once so that it shows in step with the work. Both file dialogs return nothing, which callers see
 * as a cancel. Opening a document goes through StartProgram, and Progress doubles as the point
 * where the work learns that it is to stop.
 */
#include "base/console_host.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdio>

#include "base/interrupts.h"
#include "base/text_encoding.h"
#include "base/trash.h"

extern char** environ;

MsgAnswer ConsoleHost::MessageBox(const MessageBoxSpec& box) {
    MsgAnswer answer = DefaultAnswer(box);
    // Messages carry the person's own UTF-8 (file names, the command) beside the engine's texts.
    std::string line = EngineTextToUtf8(box.title) + ": " + EngineTextToUtf8(box.text);
    // With a single button there was nothing to choose, so the label is added only from two
    // buttons on.
    if (ButtonsOf(box.buttons).size() > 1) {
        line += std::string(" -> ") + AnswerLabel(answer);
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return answer;
}

void ConsoleHost::Notice(const std::string& text) {
    std::fprintf(stdout, "%s\n", Cp1252ToUtf8(text).c_str());
    std::fflush(stdout);
}

std::optional<std::string> ConsoleHost::OpenFileDialog(const FileDialogSpec&) {
    return {};
}
std::optional<std::string> ConsoleHost::SaveFileDialog(const FileDialogSpec&) {
    return {};
}

bool ConsoleHost::OpenDocument(const std::string& path) {
    return StartProgram({"xdg-open", path});
}

bool ConsoleHost::MoveToTrash(const std::string& path) {
    return MoveToTrashOrAsk(path, [&path](const std::filesystem::path& trash) {
        return MoveToFreedesktopTrash(path, trash);
    });
}

bool ConsoleHost::StartProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The pointers lead into argv's own strings, which live until the spawn call has returned.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    // The program gets an empty standard input instead of ours; output and error stay inherited.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
    posix_spawnattr_init(&attributes);
    // Its own session, so the started program outlives a batch run and ignores our terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return rc == 0;
}

bool ConsoleHost::Progress(const std::string& what, long long done, long long total) {
    if (isatty(STDERR_FILENO)) {
        // A total of 0 shows 0% instead of dividing by it; 3 of 8 gives 300 / 8 = 37.
        int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
        // The leading CR draws over the previous state, and only the last call ends the line.
        std::fprintf(stderr, "\r%s %3d%%%s", EngineTextToUtf8(what).c_str(), percent,
                     done >= total ? "\n" : "");
        std::fflush(stderr);
    }
    // A termination signal waits for the files being written: the work stops soon instead.
    return !InterruptRequested();
}
