/*
 * Record mode stores what each load and conversion produced; Reuse mode looks the records up by a
 * text key and by whether the files read are unchanged. LoadSource has to run before Convert for
 * the same request, since it leaves behind the load key, and in Reuse mode the put-off load, that
 * Convert pairs with its own key. Recorded files stay in the HeldFiles given to the constructor
 * and are known here only by position, so that object must outlive the reuse. LoadConversionSource
 * and RunConversion reach the thread's current reuse, or call straight through when there is none.
 */
#include "convert/conversion_reuse.h"

#include <unistd.h>

#include <new>
#include <vector>

#include "base/file_io.h"
#include "base/file_read_log.h"
#include "base/held_files.h"
#include "base/host_transcript.h"
#include "convert/conversion_state_text.h"
#include "project/elements.h"

namespace {
thread_local ConversionReuse* current = nullptr;

// A source image loaded in the first run.
struct KeptLoad {
    std::string key;  // the state and the request before the load
    std::vector<FileRead> reads;
    ConversionRequest loaded;  // the request once loaded, its image without its pixels
};

// A conversion of the first run, its files held from `from` to `to`.
struct KeptConversion {
    std::string key;      // the state and the request
    std::string loadKey;  // the load of its source
    std::vector<FileRead> reads;
    // A half-open range: if 4 files were held before and the conversion added 3, from is 4 and to
    // is 7.
    size_t from = 0, to = 0;
    std::vector<ShownItem> shown;
    ConversionResult result;  // what the conversion returned
};

std::string LoadKey(const ConversionRequest& request) {
    return ConversionStateText() + "source " + ResolvePath(request.sourceFile) + " " +
           ConversionRequestText(request);
}

std::string ConversionKey(const ConversionRequest& request) {
    return ConversionStateText() + ConversionRequestText(request);
}

ConversionResult Failure(ConversionFailure failure) {
    ConversionResult result;
    result.failure = failure;
    return result;
}

// The loaded request without its image's pixels.
ConversionRequest WithoutPixels(ConversionRequest& request) {
    // The pixels are set aside during the copy so that a large image is not duplicated, then given
    // back, leaving the caller's request as it was.
    std::vector<uint32_t> pixels = std::move(request.image.pixels);
    request.image.pixels = std::vector<uint32_t>();
    ConversionRequest copy = request;
    request.image.pixels = std::move(pixels);
    return copy;
}
}  // namespace

struct ConversionStepRecords {
    std::vector<KeptLoad> loads;
    std::vector<KeptConversion> conversions;
    // The load the next conversion converts: its key, and whether it was kept.
    std::string lastLoadKey;
    // Set by LoadSource and cleared by Convert, so one load vouches for one conversion at most.
    bool lastLoadKept = false;
    // Reuse mode: the key of the load that was put off.
    std::string pendingKey;
};

ConversionReuse::ConversionReuse(HeldFiles& held)
    : held_(held), records_(std::make_unique<ConversionStepRecords>()), outer_(current) {
    // Reuses nest on a thread: the newest is the current one, and the destructor restores the
    // outer one, so they must end in reverse order.
    current = this;
}

ConversionReuse::~ConversionReuse() {
    for (const PendingFile& file : waiting_) {
        ::unlink(file.temporary.c_str());
    }
    current = outer_;
}

std::vector<PendingFile> ConversionReuse::TakeWaitingFiles() {
    // Ownership passes to the caller, and the destructor then has nothing left to delete.
    return std::move(waiting_);
}

ConversionReuse* ConversionReuse::Current() {
    return current;
}

bool ConversionReuse::LoadSource(ConversionRequest& request, const std::function<bool()>& load) {
    // Drops a load put off for an earlier request, which Convert would otherwise take for this
    // one's.
    pendingLoad_ = nullptr;
    // The key is taken before loading, because load() changes the request that it describes.
    std::string key = LoadKey(request);
    if (mode_ == Mode::Reuse) {
        for (const KeptLoad& kept : records_->loads) {
            if (kept.key == key && ReadsUnchanged(kept.reads)) {
                // The whole request is replaced, and its image has no pixels until the put-off
                // load runs. What load refers to must therefore live until Convert returns.
                request = kept.loaded;
                pendingLoad_ = load;
                records_->pendingKey = key;
                return true;
            }
        }
        // With no load put off, Convert will not search the kept conversions and converts
        // directly.
        return load();
    }
    FileReadLog reads;
    bool loaded = load();
    records_->lastLoadKey = key;
    records_->lastLoadKept = loaded;
    if (loaded) {
        records_->loads.push_back({key, reads.reads(), WithoutPixels(request)});
    }
    return loaded;
}

ConversionResult ConversionReuse::Convert(const ConversionRequest& request,
                                          const std::function<ConversionResult()>& convert) {
    try {
        std::string key = ConversionKey(request);
        if (mode_ == Mode::Reuse) {
            // Taken out of the member first, so that it can run once at most, whichever way this
            // call ends.
            std::function<bool()> load = std::move(pendingLoad_);
            pendingLoad_ = nullptr;
            if (load) {
                for (KeptConversion& kept : records_->conversions) {
                    // The load key is compared too: the conversion must come from the very load
                    // whose result LoadSource handed out.
                    if (kept.key != key || kept.loadKey != records_->pendingKey ||
                        !ReadsUnchanged(kept.reads)) {
                        continue;
                    }
                    std::vector<PendingFile> files(held_.files().begin() + kept.from,
                                                   held_.files().begin() + kept.to);
                    // Checked on a copy of the list, so a failed check leaves the held files
                    // untouched and the search goes on.
                    if (!PendingFilesWhole(files) || !PendingFilesReplaceable(files)) {
                        continue;
                    }
                    std::vector<PendingFile> taken = held_.Take(kept.from, kept.to);
                    waiting_.insert(waiting_.end(), taken.begin(), taken.end());
                    ShowAgain(kept.shown);
                    return kept.result;
                }
                // Not the conversion of the first run after all: its source is loaded now.
                if (!load()) {
                    return Failure(ConversionFailure::Reported);
                }
            }
            return convert();
        }
        // State, held-file count and element count are noted before converting, to be compared
        // afterwards.
        std::string state = ConversionStateText();
        size_t from = held_.size();
        int elements = Project.count();
        FileReadLog reads;
        HostTranscript shown;
        ConversionResult result = convert();
        // A conversion that held no new file is not kept either, as there would be nothing to take
        // later.
        if (result.failure == ConversionFailure::None && records_->lastLoadKept &&
            held_.size() > from && Project.count() == elements && ConversionStateText() == state) {
            records_->conversions.push_back({key, records_->lastLoadKey, reads.reads(), from,
                                             held_.size(), shown.items(), result});
        }
        records_->lastLoadKept = false;
        return result;
    } catch (const std::bad_alloc&) {
        // Running out of memory anywhere above, in the load or the conversion as well, becomes an
        // ordinary failed result.
        return Failure(ConversionFailure::NoMemory);
    }
}

bool LoadConversionSource(ConversionRequest& request, const std::function<bool()>& load) {
    ConversionReuse* reuse = ConversionReuse::Current();
    return reuse != nullptr ? reuse->LoadSource(request, load) : load();
}

ConversionResult RunConversion(const ConversionRequest& request,
                               const std::function<ConversionResult()>& convert) {
    ConversionReuse* reuse = ConversionReuse::Current();
    return reuse != nullptr ? reuse->Convert(request, convert) : convert();
}
