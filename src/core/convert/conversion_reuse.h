// A batch conversion first runs without the project folder's lock (app/batch_conversion.h); when
// the project or a file it read changed meanwhile, it runs again under the lock, as a run that
// held the lock from the start would. The conversions of that second run whose inputs are those
// of the first take the first run's files (held, not yet in place: base/held_files.h) instead of
// decoding and converting again.
//
// A conversion's inputs are the engine's state that it reads (the project's settings, formats,
// models, platform options and data section, the conversion settings, the colour mode), its
// request's value (conversion_request.h: every field, the loaded image without its pixels) and the
// files it read: each must be as it was, by device, inode, size and times. Only conversions that
// succeeded, added no element and changed none of that state are kept; what they showed is shown
// again when they are reused.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/write_set.h"

#include "convert/conversion_request.h"
#include "convert/tile_conversion.h"

class HeldFiles;
struct ConversionStepRecords;

class ConversionReuse {
  public:
    enum class Mode { Record, Reuse };

    // The thread's reuse while it lives; the files of recorded conversions are held in `held`.
    ConversionReuse(HeldFiles& held);
    ~ConversionReuse();
    ConversionReuse(const ConversionReuse&) = delete;
    ConversionReuse& operator=(const ConversionReuse&) = delete;

    // Record (the start) keeps each conversion; Reuse offers the kept ones.
    void SetMode(Mode mode) { mode_ = mode; }

    static ConversionReuse* Current();

    // Loads the request's image (load() does), or in Reuse mode with a kept load of the same
    // request in the same state and its files as they were, only takes what that load gave
    // (the image without its pixels, the parts of several images): the image is loaded later
    // if the conversion cannot be reused after all.
    bool LoadSource(ConversionRequest& request, const std::function<bool()>& load);
    // Converts (convert() does), or in Reuse mode takes the kept conversion of this request:
    // what it showed is shown, and its files wait to replace their targets with the project file
    // (TakeWaitingFiles), in one step of the run's set.
    ConversionResult Convert(const ConversionRequest& request,
                             const std::function<ConversionResult()>& convert);
    // The files of reused conversions (removed when the reuse ends without them being taken).
    std::vector<PendingFile> TakeWaitingFiles();

  private:
    Mode mode_ = Mode::Record;
    HeldFiles& held_;
    std::unique_ptr<ConversionStepRecords> records_;
    std::vector<PendingFile> waiting_;
    // Reuse mode: the source whose loading was put off, and how to load it then.
    std::function<bool()> pendingLoad_;
    ConversionReuse* outer_;
};

// Outside a reuse, these only call load() and convert().
bool LoadConversionSource(ConversionRequest& request, const std::function<bool()>& load);
ConversionResult RunConversion(const ConversionRequest& request,
                               const std::function<ConversionResult()>& convert);
