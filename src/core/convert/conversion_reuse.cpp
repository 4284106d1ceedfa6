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
    std::string key;  // the state and the source
    std::vector<FileRead> reads;
    int32_t width = 0, height = 0;
};

// A conversion of the first run, its files held from `from` to `to`.
struct KeptConversion {
    std::string key;      // the state and the job
    std::string loadKey;  // the load of its source
    std::vector<FileRead> reads;
    size_t from = 0, to = 0;
    std::vector<ShownItem> shown;
    ConversionParameters after;  // the job's parameters once converted
};

std::string LoadKey(const std::string& source) {
    return ConversionStateText() + "source " + ResolvePath(source);
}

std::string ConversionKey(const ConversionJob& job, int colours) {
    return ConversionStateText() + ConversionJobText(job, colours);
}
}  // namespace

struct ConversionStepRecords {
    std::vector<KeptLoad> loads;
    std::vector<KeptConversion> conversions;
    // The load the next conversion converts: its key, and whether it was kept.
    std::string lastLoadKey;
    bool lastLoadKept = false;
    // Reuse mode: the key of the load that was put off.
    std::string pendingKey;
};

ConversionReuse::ConversionReuse(HeldFiles& held)
    : held_(held), records_(std::make_unique<ConversionStepRecords>()), outer_(current) {
    current = this;
}

ConversionReuse::~ConversionReuse() {
    for (const PendingFile& file : waiting_) {
        ::unlink(file.temporary.c_str());
    }
    current = outer_;
}

std::vector<PendingFile> ConversionReuse::TakeWaitingFiles() {
    return std::move(waiting_);
}

ConversionReuse* ConversionReuse::Current() {
    return current;
}

bool ConversionReuse::LoadSource(const std::string& source, ConversionParameters& parameters,
                                 const std::function<bool()>& load) {
    pendingLoad_ = nullptr;
    std::string key = LoadKey(source);
    if (mode_ == Mode::Reuse) {
        for (const KeptLoad& kept : records_->loads) {
            if (kept.key == key && ReadsUnchanged(kept.reads)) {
                parameters.sourceWidth = kept.width;
                parameters.sourceHeight = kept.height;
                pendingLoad_ = load;
                records_->pendingKey = key;
                return true;
            }
        }
        return load();
    }
    FileReadLog reads;
    bool loaded = load();
    records_->lastLoadKey = key;
    records_->lastLoadKept = loaded;
    if (loaded) {
        records_->loads.push_back(
            {key, reads.reads(), parameters.sourceWidth, parameters.sourceHeight});
    }
    return loaded;
}

ConversionFailure ConversionReuse::Convert(ConversionJob& job, int colours,
                                           const std::function<ConversionFailure()>& convert) {
    try {
        std::string key = ConversionKey(job, colours);
        if (mode_ == Mode::Reuse) {
            std::function<bool()> load = std::move(pendingLoad_);
            pendingLoad_ = nullptr;
            if (load) {
                for (KeptConversion& kept : records_->conversions) {
                    if (kept.key != key || kept.loadKey != records_->pendingKey ||
                        !ReadsUnchanged(kept.reads)) {
                        continue;
                    }
                    std::vector<PendingFile> files(held_.files().begin() + kept.from,
                                                   held_.files().begin() + kept.to);
                    if (!PendingFilesWhole(files) || !PendingFilesReplaceable(files)) {
                        continue;
                    }
                    std::vector<PendingFile> taken = held_.Take(kept.from, kept.to);
                    waiting_.insert(waiting_.end(), taken.begin(), taken.end());
                    ShowAgain(kept.shown);
                    job.parameters = kept.after;
                    return ConversionFailure::None;
                }
                // Not the conversion of the first run after all: its source is loaded now.
                if (!load()) {
                    return ConversionFailure::Reported;
                }
            }
            return convert();
        }
        std::string state = ConversionStateText();
        size_t from = held_.size();
        int elements = Project.count();
        FileReadLog reads;
        HostTranscript shown;
        ConversionFailure failure = convert();
        if (failure == ConversionFailure::None && records_->lastLoadKept && held_.size() > from &&
            Project.count() == elements && ConversionStateText() == state) {
            records_->conversions.push_back({key, records_->lastLoadKey, reads.reads(), from,
                                             held_.size(), shown.items(), job.parameters});
        }
        records_->lastLoadKept = false;
        return failure;
    } catch (const std::bad_alloc&) {
        return ConversionFailure::NoMemory;
    }
}

bool LoadConversionSource(const std::string& source, ConversionParameters& parameters,
                          const std::function<bool()>& load) {
    ConversionReuse* reuse = ConversionReuse::Current();
    return reuse != nullptr ? reuse->LoadSource(source, parameters, load) : load();
}

ConversionFailure RunConversion(ConversionJob& job, int colours,
                                const std::function<ConversionFailure()>& convert) {
    ConversionReuse* reuse = ConversionReuse::Current();
    return reuse != nullptr ? reuse->Convert(job, colours, convert) : convert();
}
