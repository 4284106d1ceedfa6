/*
 * Links the thread's open transcripts from the innermost outwards. Note adds an item to each of
 * them, so an outer transcript also holds what inner ones saw; they must therefore close in
 * reverse order of opening.
 */
#include "base/host_transcript.h"

namespace {
thread_local HostTranscript* openTranscript = nullptr;
}  // namespace

HostTranscript::HostTranscript() : outer_(openTranscript) {
    openTranscript = this;
}

HostTranscript::~HostTranscript() {
    openTranscript = outer_;
}

void HostTranscript::Note(const ShownItem& item) {
    for (HostTranscript* transcript = openTranscript; transcript != nullptr;
         transcript = transcript->outer_) {
        transcript->items_.push_back(item);
    }
}

// Replayed items are noted again, so the list must not belong to a transcript still open on this
// thread: it would grow while being read.
void ShowAgain(const std::vector<ShownItem>& items) {
    for (const ShownItem& item : items) {
        if (item.notice) {
            ShowNotice(item.text);
        } else {
            ShowMessageBox(item.box);
        }
    }
}

// Bypasses quiet scopes and transcripts as well.
void ShowThroughHost(const std::vector<ShownItem>& items) {
    for (const ShownItem& item : items) {
        if (item.notice) {
            CurrentHost().Notice(item.text);
        } else {
            CurrentHost().MessageBox(item.box);
        }
    }
}
