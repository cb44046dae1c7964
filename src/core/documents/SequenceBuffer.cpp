/*
 * Keeps a sequence text with an anchor-and-caret selection and records every edit twice. undo_ is
 * the one-level step that undo swaps with its own reverse, while last_ is the TextChange a caller
 * takes for a longer history. Each editing call runs apply or setText, which fill beginChange's
 * half of last_ from the selection before the edit; the caller then sets the new selection and
 * calls recordAfter. revert and reapply go through restore, which drops the one-level step.
 */
#include "core/documents/SequenceBuffer.h"

#include <algorithm>

namespace basepad {

Selection SequenceBuffer::selection() const {
    // Anchor 8 with caret 3 and anchor 3 with caret 8 both give start 3, length 5.
    const std::size_t lo = std::min(anchor_, caret_);
    return {lo, std::max(anchor_, caret_) - lo};
}

std::string SequenceBuffer::selectedText() const {
    const Selection sel = selection();
    return text_.substr(sel.start, sel.length);
}

void SequenceBuffer::setSelection(Selection sel) {
    const std::size_t start = std::min(sel.start, text_.size());
    anchor_ = start;
    // The length is clamped to what remains after start, so the caret never passes the end.
    caret_ = start + std::min(sel.length, text_.size() - start);
    lastWasTyping_ = false;
}

void SequenceBuffer::moveCaret(std::size_t pos, bool extend) {
    caret_ = std::min(pos, text_.size());
    if (!extend)
        anchor_ = caret_;
    lastWasTyping_ = false;
}

void SequenceBuffer::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
    lastWasTyping_ = false;
}

void SequenceBuffer::apply(std::size_t pos, std::size_t count, std::string_view text, bool coalesce) {
    pos = std::min(pos, text_.size());
    count = std::min(count, text_.size() - pos);
    // A typed character right after the previous typed run extends that run's undo step.
    const bool extendRun = coalesce && lastWasTyping_ && hasUndo_ && count == 0 &&
                           pos == undo_.pos + undo_.inserted;
    // Called before the replace, so that substr still reads the old characters and the selection
    // is the one before the edit.
    beginChange(pos, text_.substr(pos, count), std::string(text), extendRun);
    if (extendRun) {
        undo_.inserted += text.size();
    } else {
        undo_ = Change{pos, text.size(), text_.substr(pos, count), anchor_, caret_};
        hasUndo_ = true;
    }
    text_.replace(pos, count, text);
    lastWasTyping_ = coalesce;
}

void SequenceBuffer::beginChange(std::size_t pos, std::string removed, std::string inserted, bool extendsTyping) {
    last_ = TextChange{pos, std::move(removed), std::move(inserted), anchor_, caret_, 0, 0, extendsTyping};
}

void SequenceBuffer::recordAfter() {
    last_.anchorAfter = anchor_;
    last_.caretAfter = caret_;
}

void SequenceBuffer::setText(std::string text) {
    // Most whole-text changes (a paste, a case change of part) leave the ends alone: the change
    // keeps only the middle that differs, so a history of them stays small.
    const std::size_t common = std::min(text.size(), text_.size());
    std::size_t head = 0;
    while (head < common && text[head] == text_[head])
        ++head;
    std::size_t tail = 0;
    // tail stays below common - head, so head and tail never overlap: "ACGT" to "AGT" gives head 1
    // and tail 2, keeping "C" as removed and nothing as inserted.
    while (tail < common - head && text[text.size() - 1 - tail] == text_[text_.size() - 1 - tail])
        ++tail;
    beginChange(head, text_.substr(head, text_.size() - head - tail), text.substr(head, text.size() - head - tail),
                false);
    // The one-level step still holds the whole old text at 0, so undo restores it however small
    // last_ is.
    undo_ = Change{0, text.size(), std::move(text_), anchor_, caret_};
    hasUndo_ = true;
    text_ = std::move(text);
    anchor_ = caret_ = 0;
    lastWasTyping_ = false;
    recordAfter();
}

void SequenceBuffer::replaceSelection(std::string_view text, bool coalesce) {
    const Selection sel = selection();
    apply(sel.start, sel.length, text, coalesce);
    anchor_ = caret_ = sel.start + text.size();
    recordAfter();
}

void SequenceBuffer::replace(std::size_t pos, std::size_t count, std::string_view text) {
    pos = std::min(pos, text_.size());
    apply(pos, count, text, false);
    anchor_ = pos;
    caret_ = pos + text.size();
    recordAfter();
}

bool SequenceBuffer::deleteForward() {
    Selection sel = selection();
    if (sel.length == 0) {
        if (caret_ >= text_.size())
            return false;
        sel = {caret_, 1};
    }
    apply(sel.start, sel.length, {}, false);
    anchor_ = caret_ = sel.start;
    recordAfter();
    return true;
}

bool SequenceBuffer::deleteBackward() {
    Selection sel = selection();
    if (sel.length == 0) {
        if (caret_ == 0)
            return false;
        sel = {caret_ - 1, 1};
    }
    apply(sel.start, sel.length, {}, false);
    anchor_ = caret_ = sel.start;
    recordAfter();
    return true;
}

void SequenceBuffer::undo() {
    if (!hasUndo_)
        return;
    // The redo step takes the characters about to be removed and the current selection, so undoing
    // again puts this state back.
    Change redo{undo_.pos, undo_.removed.size(), text_.substr(undo_.pos, undo_.inserted), anchor_, caret_};
    text_.replace(undo_.pos, undo_.inserted, undo_.removed);
    anchor_ = std::min(undo_.anchor, text_.size());
    caret_ = std::min(undo_.caret, text_.size());
    undo_ = std::move(redo);
    lastWasTyping_ = false;
}

void SequenceBuffer::restore(std::size_t pos, std::size_t count, const std::string &text, std::size_t anchor,
                             std::size_t caret) {
    text_.replace(pos, count, text);
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
    // The one-level step no longer describes the text, and no typed run goes on across a history step.
    hasUndo_ = false;
    lastWasTyping_ = false;
}

void SequenceBuffer::revert(const TextChange &change) {
    restore(change.pos, change.inserted.size(), change.removed, change.anchorBefore, change.caretBefore);
}

void SequenceBuffer::reapply(const TextChange &change) {
    restore(change.pos, change.removed.size(), change.inserted, change.anchorAfter, change.caretAfter);
}

} // namespace basepad
