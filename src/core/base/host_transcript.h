// What the engine showed a person, in order, so that it can be shown again: while a transcript
// is open on the thread, every box ShowMessageBox shows (not quieted) and every notice
// ShowNotice gives is noted, and still goes to the host.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/host.h"

struct ShownItem {
    bool notice = false;
    MessageBoxSpec box;  // when not a notice
    std::string text;    // the notice's text
};

class HostTranscript {
  public:
    HostTranscript();
    ~HostTranscript();
    HostTranscript(const HostTranscript&) = delete;
    HostTranscript& operator=(const HostTranscript&) = delete;

    const std::vector<ShownItem>& items() const { return items_; }

    // For ShowMessageBox and ShowNotice: notes the item in the thread's open transcripts.
    static void Note(const ShownItem& item);

  private:
    HostTranscript* outer_;
    std::vector<ShownItem> items_;
};

// Shows the items again through ShowMessageBox and ShowNotice (error boxes are counted again).
void ShowAgain(const std::vector<ShownItem>& items);
// Gives the items straight to the current host, as they were first shown (nothing is counted).
void ShowThroughHost(const std::vector<ShownItem>& items);
