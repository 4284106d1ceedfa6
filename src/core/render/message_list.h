// The editor's on-screen message list: short lines shown at the bottom left of the view for
// three seconds. The editor owns one list; the caller passes the time elapsed since the last
// frame, so any frame can be rendered at will.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct MessageLine {
    std::string format;  // the format it was made from (ShowMessageKeyed's key)
    std::string text;
    int64_t lifetimeMs = 0;  // left to live
    int32_t width = 0;       // pixels, measured by the host when the line was added
};

class MessageList {
  public:
    static constexpr size_t MAX_LINES = 10;
    static constexpr size_t MAX_CHARS = 1023;
    static constexpr int64_t LIFETIME_MS = 3000;
    static constexpr int32_t LINE_HEIGHT = 14;

    // Adds a line made from a printf format (cut to MAX_CHARS bytes); an eleventh line first
    // removes the oldest.
    void ShowMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Removes every line made from the same format (compared as text), then adds the line, so
    // "Zoom: %i%%" shown again replaces its line.
    void ShowMessageKeyed(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Ages every line by the elapsed time and removes the expired ones (lifetime 0 or less).
    void Age(int64_t elapsedMs);
    // Ages the lines, then draws what is left at the bottom left of the DrawTarget: with n lines
    // and W the widest, a box blended in 0x603000 at 128 over (1, H - 14n + 2, W + 2, 14n - 1),
    // its frame in 0x00C0FF at 192 over (0, H - 14n + 1, W + 4, 14n) (colour references), and
    // line k (0 the oldest) in white at (2, H + (k - n) x 14), H the target's height.
    void DrawMessages(int64_t elapsedMs);

    const std::deque<MessageLine>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

  private:
    void Add(const char* format, std::string text);
    std::deque<MessageLine> lines_;
};
