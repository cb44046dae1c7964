/*
 * Checks SequenceBuffer, an editable text with a caret, a normalised selection and one level of
 * undo. Each edit records a TextChange that takeLastChange hands out, and revert and reapply
 * replay it with the selections from before and after. Undo flips between the last two states, so
 * a second undo redoes. Every case starts from bufferWith, so canUndo reflects only that case's
 * own edit.
 */
#include "core/documents/SequenceBuffer.h"

#include <gtest/gtest.h>

using basepad::Selection;
using basepad::SequenceBuffer;

namespace {

// A buffer holding text with no one-level undo step, as a history step leaves it, so that canUndo
// reports only the edit a case makes.
SequenceBuffer bufferWith(const std::string &text) {
    SequenceBuffer b;
    b.setText(text);
    const basepad::TextChange load = b.takeLastChange();
    // Reverting and then reapplying the load leaves the text as set. A case whose edit changes
    // nothing therefore sees canUndo false.
    b.revert(load);
    b.reapply(load);
    return b;
}

} // namespace

TEST(SequenceBuffer, SelectionIsClampedAndReadableEitherWay) {
    SequenceBuffer b = bufferWith("acgtacgt");
    b.setSelection({2, 3});
    EXPECT_EQ(b.selectedText(), "gta");
    b.setSelection({6, 100}); // runs past the end: clamped like the editor does
    EXPECT_EQ(b.selection().start, 6u);
    EXPECT_EQ(b.selection().length, 2u);
    // A start past the end is pulled back to 8, the text's length, and the length becomes 0.
    b.setSelection({50, 1});
    EXPECT_EQ(b.selection().start, 8u);
    EXPECT_EQ(b.selection().length, 0u);
    // Shift-selection backwards: the anchor stays, the selection is normalised.
    b.moveCaret(5, false);
    // The caret stays at the moving end, 1, while the selection runs from 1 to the anchor at 5.
    b.moveCaret(1, true);
    EXPECT_EQ(b.selection().start, 1u);
    EXPECT_EQ(b.selection().length, 4u);
    EXPECT_EQ(b.caret(), 1u);
}

TEST(SequenceBuffer, EditsPlaceTheCaret) {
    struct Case {
        const char *name;
        Selection sel;
        int op; // 0 replaceSelection("TT"), 1 deleteForward, 2 deleteBackward
        const char *text;
        std::size_t caret;
        bool changed;
    };
    // Replacing {1,2} in acgt drops cg and puts the caret after TT, at 3. A backspace with a
    // selection removes only the selection and leaves the caret at its start.
    const Case cases[] = {
        {"insert at caret", {2, 0}, 0, "acTTgt", 4, true},
        {"replace selection", {1, 2}, 0, "aTTt", 3, true},
        {"delete after caret", {1, 0}, 1, "agt", 1, true},
        {"delete at end does nothing", {4, 0}, 1, "acgt", 4, false},
        {"backspace before caret", {1, 0}, 2, "cgt", 0, true},
        {"backspace at start does nothing", {0, 0}, 2, "acgt", 0, false},
        {"backspace removes selection", {1, 2}, 2, "at", 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SequenceBuffer b = bufferWith("acgt");
        b.setSelection(c.sel);
        bool changed = true;
        if (c.op == 0)
            b.replaceSelection("TT");
        else if (c.op == 1)
            changed = b.deleteForward();
        else
            changed = b.deleteBackward();
        EXPECT_EQ(b.text(), c.text);
        EXPECT_EQ(b.caret(), c.caret);
        EXPECT_EQ(b.selection().length, 0u);
        EXPECT_EQ(changed, c.changed);
        // A delete that changes nothing records no change, so canUndo matches the changed flag.
        EXPECT_EQ(b.canUndo(), c.changed);
    }
}

TEST(SequenceBuffer, UndoIsOneLevelAndUndoingAgainRedoes) {
    SequenceBuffer b = bufferWith("acgt");
    b.setSelection({1, 2});
    b.replaceSelection("G");
    ASSERT_EQ(b.text(), "aGt");
    b.undo();
    EXPECT_EQ(b.text(), "acgt");
    EXPECT_EQ(b.selectedText(), "cg"); // the selection before the change comes back
    b.undo();
    EXPECT_EQ(b.text(), "aGt");
    b.undo();
    EXPECT_EQ(b.text(), "acgt");

    // Only the last change is kept.
    b.moveCaret(4, false);
    // Typing a at the end and then two backspaces leave acg. Undo brings back only the state
    // before the last backspace, acgt.
    b.replaceSelection("a");
    b.deleteBackward();
    b.deleteBackward();
    ASSERT_EQ(b.text(), "acg");
    b.undo();
    EXPECT_EQ(b.text(), "acgt");
}

TEST(SequenceBuffer, TypedRunIsUndoneAsOneStepButAMoveEndsTheRun) {
    SequenceBuffer b = bufferWith("aa");
    b.moveCaret(1, false);
    for (char c : std::string("gct"))
        b.replaceSelection(std::string(1, c), true);
    ASSERT_EQ(b.text(), "agcta");
    b.undo();
    EXPECT_EQ(b.text(), "aa");
    b.undo();
    EXPECT_EQ(b.text(), "agcta");

    b.moveCaret(0, false);
    b.replaceSelection("t", true);
    b.moveCaret(6, false);
    b.replaceSelection("t", true);
    b.undo();
    // Before the second t the text is tagcta. The move to 6 began a new run, so undo removes only
    // that t.
    EXPECT_EQ(b.text(), "tagcta"); // only the run after the move
}

TEST(SequenceBuffer, SetTextIsUndoableAndCaretGoesToStart) {
    SequenceBuffer b = bufferWith("acgt");
    b.setSelection({4, 0});
    b.setText("ttt");
    EXPECT_EQ(b.caret(), 0u);
    b.undo();
    EXPECT_EQ(b.text(), "acgt");
    EXPECT_EQ(b.caret(), 4u);
    // The appended text is left selected.
    b.replace(10, 3, "gg"); // past the end: appended
    EXPECT_EQ(b.text(), "acgtgg");
    EXPECT_EQ(b.selectedText(), "gg");
}

TEST(SequenceBuffer, EachEditRevertsAndReappliesWithItsSelections) {
    struct Case {
        const char *name;
        Selection sel;
        int op; // 0 replaceSelection("TT"), 1 deleteForward, 2 deleteBackward, 3 setText, 4 replace
        const char *after;
    };
    const Case cases[] = {
        {"insert at caret", {2, 0}, 0, "acTTgt"},
        {"replace selection", {1, 2}, 0, "aTTt"},
        {"delete after caret", {1, 0}, 1, "agt"},
        {"backspace removes selection", {1, 2}, 2, "at"},
        {"whole text", {3, 1}, 3, "acTTTgt"},
        {"replace a range", {0, 4}, 4, "aGt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SequenceBuffer b = bufferWith("acgt");
        b.setSelection(c.sel);
        switch (c.op) {
        case 0: b.replaceSelection("TT"); break;
        case 1: b.deleteForward(); break;
        case 2: b.deleteBackward(); break;
        // acTTTgt differs from acgt only in the middle. Reverting restores the selection {3,1}
        // that was held before.
        case 3: b.setText("acTTTgt"); break;
        default: b.replace(1, 2, "G"); break;
        }
        ASSERT_EQ(b.text(), c.after);
        const Selection afterSel = b.selection();
        const basepad::TextChange change = b.takeLastChange();
        b.revert(change);
        EXPECT_EQ(b.text(), "acgt");
        EXPECT_EQ(b.selection().start, c.sel.start);
        EXPECT_EQ(b.selection().length, c.sel.length);
        b.reapply(change);
        EXPECT_EQ(b.text(), c.after);
        EXPECT_EQ(b.selection().start, afterSel.start);
        EXPECT_EQ(b.selection().length, afterSel.length);
    }
}

TEST(SequenceBuffer, WholeTextChangeKeepsOnlyTheDifferingMiddle) {
    SequenceBuffer b = bufferWith("aaaacgtaaaa");
    // Four a's agree at each end, so the change is pos 4, removed cgt, inserted T.
    b.setText("aaaaTaaaa");
    const basepad::TextChange change = b.takeLastChange();
    EXPECT_EQ(change.pos, 4u);
    EXPECT_EQ(change.removed, "cgt");
    EXPECT_EQ(change.inserted, "T");
    // Repeated letters at the seam: the ends may not overlap.
    b = bufferWith("aa");
    // Going from aa to aaa, a common prefix of two and a common suffix of two would overlap by one
    // letter. The ends are cut back, leaving removed empty and inserted a.
    b.setText("aaa");
    const basepad::TextChange grown = b.takeLastChange();
    EXPECT_EQ(grown.removed, "");
    EXPECT_EQ(grown.inserted, "a");
    b.revert(grown);
    EXPECT_EQ(b.text(), "aa");
}

TEST(SequenceBuffer, TypedCharacterSaysWhetherItContinuesTheRun) {
    SequenceBuffer b = bufferWith("aa");
    b.moveCaret(1, false);
    b.replaceSelection("g", true);
    // The first typed character after a caret move starts a run, so it does not extend one.
    EXPECT_FALSE(b.takeLastChange().extendsTyping);
    b.replaceSelection("c", true);
    const basepad::TextChange next = b.takeLastChange();
    EXPECT_TRUE(next.extendsTyping);
    EXPECT_EQ(next.pos, 2u); // the character alone, not the run
    EXPECT_EQ(next.inserted, "c");
    b.revert(next); // a history step ends the run
    b.replaceSelection("t", true);
    EXPECT_FALSE(b.takeLastChange().extendsTyping);
}
