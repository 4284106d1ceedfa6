/*
 * Keeps the current editor's on-screen lines in a deque, oldest first: additions go to the back,
 * the limit is enforced at the front, and ageing counts lifetimes down.
 */
#include "editor/editor_messages.h"

#include <algorithm>

#include "editor/editor.h"

void ShowEditorMessage(const std::string& format, const std::string& text) {
    std::deque<EditorMessage>& messages = CurrentEditor().messages;
    if (messages.size() >= size_t(MAX_MESSAGES)) {
        messages.pop_front();
    }
    EditorMessage line;
    line.format = format;
    // A text of 1500 characters is cut to its first 1023; a shorter one is kept whole.
    line.text = text.substr(0, 1023);
    messages.push_back(std::move(line));
}

void ShowEditorMessageKeyed(const std::string& format, const std::string& text) {
    std::deque<EditorMessage>& messages = CurrentEditor().messages;
    std::erase_if(messages, [&](const EditorMessage& line) { return line.format == format; });
    ShowEditorMessage(format, text);
}

void AgeEditorMessages(int32_t elapsedMs) {
    std::deque<EditorMessage>& messages = CurrentEditor().messages;
    for (EditorMessage& line : messages) {
        line.lifetime -= elapsedMs;
    }
    // A line with exactly 0 left is removed too.
    std::erase_if(messages, [](const EditorMessage& line) { return line.lifetime <= 0; });
}
