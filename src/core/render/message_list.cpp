/*
 * Keeps a queue of timed text lines and paints it at the bottom left of the target. Both show
 * methods format first, then pass through Add, which caps the queue and measures the text once;
 * each draw ages the lines before painting.
 */
#include "render/message_list.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "drawing/work_bitmap.h"
#include "render/alpha_primitives.h"
#include "render/text_drawing.h"

namespace {
std::string FormatLine(const char* format, va_list arguments) {
    char text[MessageList::MAX_CHARS + 1];
    // Longer text is cut and still zero-terminated, so only a negative result, a formatting error,
    // needs its own case.
    int written = std::vsnprintf(text, sizeof text, format, arguments);
    return written < 0 ? std::string() : std::string(text);
}
}  // namespace

void MessageList::Add(const char* format, std::string text) {
    if (lines_.size() >= MAX_LINES) {
        lines_.pop_front();
    }
    int32_t width = MeasureText(text);
    lines_.push_back(MessageLine{format, std::move(text), LIFETIME_MS, width});
}

void MessageList::ShowMessage(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatLine(format, arguments);
    va_end(arguments);
    Add(format, std::move(text));
}

void MessageList::ShowMessageKeyed(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatLine(format, arguments);
    va_end(arguments);
    // The replacement joins the end of the queue as the newest line, with a full lifetime.
    std::erase_if(lines_, [format](const MessageLine& line) { return line.format == format; });
    Add(format, std::move(text));
}

void MessageList::Age(int64_t elapsedMs) {
    for (MessageLine& line : lines_) {
        // A negative elapsed time counts as 0, so it cannot lengthen a line's life.
        line.lifetimeMs -= std::max<int64_t>(elapsedMs, 0);
    }
    std::erase_if(lines_, [](const MessageLine& line) { return line.lifetimeMs <= 0; });
}

void MessageList::DrawMessages(int64_t elapsedMs) {
    Age(elapsedMs);
    if (lines_.empty()) {
        return;
    }
    int32_t n = static_cast<int32_t>(lines_.size());
    int32_t widest = 0;
    for (const MessageLine& line : lines_) {
        widest = std::max(widest, line.width);
    }
    int32_t height = DrawTarget.height;
    // Two lines on a target 200 high: box from row 174, frame from 173, texts at 172 and 186.
    FillRectAlpha(1, height - LINE_HEIGHT * n + 2, widest + 2, LINE_HEIGHT * n - 1, 0x603000, 128);
    FrameRectAlpha(0, height - LINE_HEIGHT * n + 1, widest + 4, LINE_HEIGHT * n, 0x00C0FF, 192);
    for (int32_t k = 0; k < n; ++k) {
        DrawTargetText(2, height + (k - n) * LINE_HEIGHT, lines_[k].text, 0xFFFFFF);
    }
}
