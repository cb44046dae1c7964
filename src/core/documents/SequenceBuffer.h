#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/documents/EditorLayout.h"

namespace basepad {

/// One edit of a sequence text as a history keeps it: at pos, `inserted` stands where `removed`
/// stood, with the selection (anchor, caret) before and after it.
struct TextChange {
    std::size_t pos = 0;
    std::string removed, inserted;
    std::size_t anchorBefore = 0, caretBefore = 0, anchorAfter = 0, caretAfter = 0;
    bool extendsTyping = false; ///< a typed character that continues the previous typed run
};

/// The editing model behind a sequence text area: the text, a selection kept as an
/// anchor and a caret (the end that moves), and one level of undo. Undoing twice redoes,
/// as the platform editor does. A longer history keeps the changes it takes from the buffer
/// and walks them with revert and reapply.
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

    /// The last edit alone (one typed character even when it extended a run), moved out for a
    /// history to keep. A whole-text replacement keeps only the part that differs.
    TextChange takeLastChange() { return std::move(last_); }
    /// Puts the text and the selection back as they were before change, the latest edit not yet reverted.
    void revert(const TextChange &change);
    /// Makes change again after revert: the text and the selection as they were after it.
    void reapply(const TextChange &change);

private:
    // The last change: at pos, `inserted` characters now stand where `removed` stood.
    struct Change {
        std::size_t pos = 0;
        std::size_t inserted = 0;
        std::string removed;
        std::size_t anchor = 0, caret = 0; // selection before the change
    };
    void apply(std::size_t pos, std::size_t count, std::string_view text, bool coalesce);
    // last_ is made in two halves: what an edit replaces and the selection before it, then the
    // selection the edit left.
    void beginChange(std::size_t pos, std::string removed, std::string inserted, bool extendsTyping);
    void recordAfter();
    void restore(std::size_t pos, std::size_t count, const std::string &text, std::size_t anchor, std::size_t caret);

    std::string text_;
    std::size_t anchor_ = 0, caret_ = 0;
    Change undo_;
    bool hasUndo_ = false;
    TextChange last_;
    bool lastWasTyping_ = false;
};

} // namespace basepad
