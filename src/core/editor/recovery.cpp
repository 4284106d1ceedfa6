#include "editor/recovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

#include "base/file_io.h"
#include "base/settings.h"
#include "editor/editor.h"
#include "editor/editor_save.h"
#include "formats/pending_element_text.h"
#include "project/elements.h"

namespace fs = std::filesystem;

const char kRecoveryFolder[] = ".tessellatrix-recovery";

namespace {
constexpr char kIndexSuffix[] = ".index";

// The one worker thread: jobs run in the order they were posted, so a removal posted after a
// write always finds the write done. It starts with the first job.
class RecoveryWorker {
  public:
    ~RecoveryWorker() { Stop(); }

    void Post(std::function<void()> job) {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { Run(); });
        }
        jobs_.push_back(std::move(job));
        wake_.notify_one();
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

    bool Idle() {
        std::unique_lock lock(mutex_);
        return jobs_.empty() && !busy_;
    }

    void Stop() {
        {
            std::unique_lock lock(mutex_);
            stopping_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Said by a job that failed; taken (once) by the UI thread.
    void Fail(std::string text) {
        std::unique_lock lock(mutex_);
        failure_ = std::move(text);
    }
    std::optional<std::string> TakeFailure() {
        std::unique_lock lock(mutex_);
        std::optional<std::string> text = std::move(failure_);
        failure_.reset();
        return text;
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;  // stopping, and everything posted is done
            }
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            if (jobs_.empty()) {
                idle_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::thread thread_;
};

// What the editor remembers about the copy of one element file.
struct PlaneCopy {
    uint64_t dueAt = 0;     // the tick at which the next copy may be made
    uint64_t contents = 0;  // a hash of the contents of the last copy
    bool written = false;   // a copy was handed to the worker
    bool seen = false;      // the file belongs to a modified plane at this tick
};

struct RecoveryState {
    std::map<std::string, PlaneCopy> copies;  // by element file
};

RecoveryState Recovery;

RecoveryWorker& Worker() {
    static RecoveryWorker worker;
    return worker;
}

// The copy's name in the folder: the element's file with "%" and "/" escaped, so that two
// elements of different folders never share a copy and the name reads back as the file.
std::string CopyName(const std::string& elementFile) {
    std::string name;
    for (char c : elementFile) {
        if (c == '%') {
            name += "%25";
        } else if (c == '/' || c == '\\') {
            name += "%2F";
        } else {
            name += c;
        }
    }
    return name;
}

fs::path FolderPath() {
    std::error_code ec;
    return fs::absolute(kRecoveryFolder, ec);
}

// FNV-1a over the plane's contents, 64 bits at a time: cheap beside the copy it may spare.
uint64_t ContentsHash(const MapPlane& plane) {
    std::span<const uint8_t> bytes;
    if (plane.IsList()) {
        const size_t used =
            size_t(std::max(plane.list.count, 0)) * size_t(std::max(plane.list.recordSize, 0));
        bytes = std::span(plane.list.records).first(std::min(used, plane.list.records.size()));
    } else {
        bytes = std::span(reinterpret_cast<const uint8_t*>(plane.cells.data()),
                          plane.cells.size() * sizeof(uint32_t));
    }
    uint64_t hash = 1469598103934665603ull ^ uint64_t(plane.widthCells) << 32 ^
                    uint64_t(plane.heightCells) ^ uint64_t(plane.list.count) << 48;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
    }
    for (; i < bytes.size(); ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

std::string IndexText(const std::string& elementName, const std::string& elementFile,
                      std::time_t time) {
    return "element=" + elementName + "\nfile=" + elementFile +
           "\ntime=" + std::to_string(int64_t(time)) + "\n";
}

std::string FailureText(const fs::path& path, int error) {
    // error_code's message, unlike strerror, may be asked for from any thread.
    return path.filename().string() + ": " +
           std::error_code(error, std::generic_category()).message();
}

// Runs on the worker: the rows, then the copy, then its index.
void WriteCopy(PendingElementText& text, const fs::path& folder, const std::string& name,
               const std::string& index) {
    std::error_code ec;
    fs::create_directory(folder, ec);
    FinishElementText(text);
    int error = 0;
    const fs::path copy = folder / name;
    if (!WriteFileSafelyQuiet(copy.string(), text.out.Bytes(), &error) ||
        !WriteFileSafelyQuiet((folder / (name + kIndexSuffix)).string(), index, &error)) {
        Worker().Fail(FailureText(copy, error));
    }
}

// Runs on either thread: the index first, so that a copy half removed is never offered.
void RemoveCopyFiles(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    fs::remove(folder / (name + kIndexSuffix), ec);
    fs::remove(folder / name, ec);
    fs::remove(folder, ec);  // only when empty
}

void PostRemoval(const std::string& elementFile) {
    Worker().Post(
        [folder = FolderPath(), name = CopyName(elementFile)] { RemoveCopyFiles(folder, name); });
}

void PostCopy(int plane, const std::string& elementFile) {
    std::optional<PendingElementText> text = PreparePlaneText(plane);
    if (!text) {
        return;
    }
    const MapEditor& editor = CurrentEditor();
    const int element = editor.planeElement[size_t(plane)];
    // A plane without a project element names none (the index is read back by its file).
    const std::string elementName =
        element >= 0 && element < Project.count() ? Project[element].name : std::string();
    auto job = std::make_shared<PendingElementText>(std::move(*text));
    Worker().Post([job, folder = FolderPath(), name = CopyName(elementFile),
                   index = IndexText(elementName, elementFile, std::time(nullptr))] {
        WriteCopy(*job, folder, name, index);
    });
}

std::optional<std::string> IndexField(const std::string& text, const std::string& key) {
    const std::string start = key + "=";
    size_t at = text.rfind("\n" + start);
    at = text.starts_with(start) ? 0 : at == std::string::npos ? at : at + 1;
    if (at == std::string::npos) {
        return std::nullopt;
    }
    at += start.size();
    return text.substr(at, text.find('\n', at) - at);
}

// Modification times compared as the file system keeps them; a missing element is older than
// any copy (restoring brings it back).
bool NewerThan(const fs::path& copy, const std::string& elementFile) {
    struct stat copyInfo = {};
    struct stat elementInfo = {};
    if (::stat(copy.c_str(), &copyInfo) != 0) {
        return false;
    }
    if (::stat(ResolvePath(elementFile).c_str(), &elementInfo) != 0) {
        return true;
    }
    const auto nanoseconds = [](const struct timespec& t) {
        return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    // Equal times count as newer: file times move in coarse steps, and a save removes its copy.
    return nanoseconds(copyInfo.st_mtim) >= nanoseconds(elementInfo.st_mtim);
}
}  // namespace

void TickRecovery(uint64_t tickMs) {
    MapEditor& editor = CurrentEditor();
    if (std::optional<std::string> failure = Worker().TakeFailure()) {
        // Keyed: a failure that repeats at every interval keeps one line.
        editor.messages.ShowMessageKeyed("Recovery copy not written: %s", failure->c_str());
    }
    for (auto& [file, copy] : Recovery.copies) {
        copy.seen = false;
    }
    const uint64_t interval = uint64_t(std::max(Settings.editor.recoveryInterval, 0));
    // One copy at a time, and one a frame: a slow disk holds back the next copy (a due plane
    // stays due) instead of piling up copies in memory, and twenty large planes due together
    // cost twenty frames a little each instead of one frame much.
    bool mayPost = Worker().Idle();
    for (int i = 0; i < editor.planeCount; ++i) {
        const MapPlane& plane = editor.planes[size_t(i)];
        if (!editor.undoHistory[size_t(i)].Modified() || plane.mapFileName.empty()) {
            continue;
        }
        auto [entry, added] = Recovery.copies.try_emplace(plane.mapFileName);
        PlaneCopy& copy = entry->second;
        copy.seen = true;
        if (added) {
            copy.dueAt = tickMs + interval;
        }
        if (tickMs < copy.dueAt || !mayPost) {
            continue;
        }
        copy.dueAt = tickMs + interval;
        const uint64_t contents = ContentsHash(plane);
        if (copy.written && contents == copy.contents) {
            continue;
        }
        PostCopy(i, plane.mapFileName);
        copy.contents = contents;
        copy.written = true;
        mayPost = false;
    }
    for (auto entry = Recovery.copies.begin(); entry != Recovery.copies.end();) {
        if (entry->second.seen) {
            ++entry;
            continue;
        }
        if (entry->second.written) {
            PostRemoval(entry->first);
        }
        entry = Recovery.copies.erase(entry);
    }
}

void DiscardRecoveryCopy(const std::string& elementFile) {
    // Also a copy an earlier run left and the person kept: the saved file supersedes it.
    PostRemoval(elementFile);
    Recovery.copies.erase(elementFile);
}

void DiscardEditorRecoveryCopies() {
    for (const auto& [file, copy] : Recovery.copies) {
        if (copy.written) {
            PostRemoval(file);
        }
    }
    Recovery.copies.clear();
    WaitForRecoveryWork();
}

void WaitForRecoveryWork() {
    Worker().Wait();
}

std::vector<RecoveryCopy> FindRecoveryCopies() {
    std::vector<RecoveryCopy> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(kRecoveryFolder, ec)) {
        const std::string indexName = entry.path().filename().string();
        if (!indexName.ends_with(kIndexSuffix) || indexName.size() == sizeof kIndexSuffix - 1) {
            continue;
        }
        std::optional<std::string> index = ReadWholeFile(entry.path().string());
        std::optional<std::string> name = index ? IndexField(*index, "element") : std::nullopt;
        std::optional<std::string> file = index ? IndexField(*index, "file") : std::nullopt;
        std::optional<std::string> time = index ? IndexField(*index, "time") : std::nullopt;
        // A copy is offered only for an element file of the project: the folder comes with the
        // project's folder, and an index naming any other path must not make a restore write
        // there.
        const Element* element = file ? ProjectElementOfFile(*file) : nullptr;
        if (!name || !element || !time) {
            continue;
        }
        RecoveryCopy copy;
        copy.elementName = element->name;
        copy.elementFile = *file;
        copy.indexPath = (fs::path(kRecoveryFolder) / indexName).string();
        copy.copyPath = (fs::path(kRecoveryFolder) / CopyName(*file)).string();
        copy.time = std::time_t(std::strtoll(time->c_str(), nullptr, 10));
        // An index whose name does not match its file was not written by this program.
        if (copy.indexPath != copy.copyPath + kIndexSuffix ||
            !NewerThan(copy.copyPath, copy.elementFile)) {
            continue;
        }
        found.push_back(std::move(copy));
    }
    std::sort(found.begin(), found.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.time < b.time; });
    return found;
}

bool RestoreRecoveryCopy(const RecoveryCopy& copy) {
    std::optional<std::string> bytes = ReadWholeFile(copy.copyPath);
    if (!bytes || !WriteFileSafely(ResolvePath(copy.elementFile), *bytes)) {
        return false;
    }
    RemoveRecoveryCopy(copy);
    return true;
}

void RemoveRecoveryCopy(const RecoveryCopy& copy) {
    RemoveCopyFiles(fs::path(kRecoveryFolder), fs::path(copy.copyPath).filename().string());
}

std::string DescribeRecoveryCopy(const RecoveryCopy& copy) {
    char when[32] = "";
    struct tm local {};
    if (localtime_r(&copy.time, &local)) {
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    }
    return copy.elementName + " (" + copy.elementFile + "), copied " + when;
}

void ResetRecovery() {
    WaitForRecoveryWork();
    Recovery = RecoveryState{};
}
