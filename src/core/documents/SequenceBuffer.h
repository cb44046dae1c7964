#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/documents/EditorLayout.h"

namespace basepad {

/// The editing model behind a sequence text area: the text, a selection kept as an
/// anchor and a caret (the end that moves), and one level of undo. Undoing twice redoes,
/// as the platform editor does.
class SequenceBuffer {
public:
    const std::string &text() const { return text_; }
    std::size_t size() const { return text_.size(); }

    /// 0-based start and length, whichever way the selection was made.
    Selection selection() const;
    std::size_t anchor() const { return anchor_; }
    std::size_t caret() const { return caret_; }
    std::string selectedText() const;

    /// Sets the selection, clamped to the text; the caret goes to its end.
    void setSelection(Selection sel);
    /// Moves the caret; with extend the anchor stays (shift-selection), else both move.
    void moveCaret(std::size_t pos, bool extend);
    void selectAll();

    /// Replaces the whole text as one undoable change; the caret goes to the start.
    void setText(std::string text);
    /// Replaces the selection by text as one undoable change; the caret follows the new text.
    /// Consecutive typed characters (coalesce) are undone together.
    void replaceSelection(std::string_view text, bool coalesce = false);
    /// Replaces count characters from pos (clamped) by text; the selection covers the new text.
    void replace(std::size_t pos, std::size_t count, std::string_view text);
    /// Delete and Backspace: the selection if any, else one character after / before the caret.
    bool deleteForward();
    bool deleteBackward();

    bool canUndo() const { return hasUndo_; }
    /// Reverts the last change; the reverted change becomes the undo step (so undo again redoes).
    void undo();
    void clearUndo() { hasUndo_ = false; }

private:
    // The last change: at pos, `inserted` characters now stand where `removed` stood.
    struct Change {
        std::size_t pos = 0;
        std::size_t inserted = 0;
        std::string removed;
        std::size_t anchor = 0, caret = 0; // selection before the change
    };
    void apply(std::size_t pos, std::size_t count, std::string_view text, bool coalesce);

    std::string text_;
    std::size_t anchor_ = 0, caret_ = 0;
    Change undo_;
    bool hasUndo_ = false;
    bool lastWasTyping_ = false;
};

} // namespace basepad
