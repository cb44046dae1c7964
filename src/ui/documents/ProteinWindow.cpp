/*
 * Builds the protein window on top of SequenceWindow. It creates a File menu, an Edit menu with
 * history, clipboard and find items, and a bar command for alignment, and keeps every action in
 * actions_ so that actions() can return them. New windows of the same kind are created through the
 * host. A mouse press refreshes the selection labels and the gutter and marks a mouse selection as
 * begun.
 */
#include "ui/documents/ProteinWindow.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "ui/common/UiText.h"
#include "ui/documents/RecordsChooser.h"
#include "ui/documents/WindowHost.h"

using namespace basepad;
using namespace basepad::ui;

ProteinWindow::ProteinWindow(WindowHost *frame, QWidget *parent) : SequenceWindow(SeqKind::Protein, frame, parent) {
    buildLayout();

    ProteinWindowActions &a = actions_;
    QMenu *file = addMenu(trUi("文件"));
    a.newWindow = addItem(file, trUi("新建"), [this] { newWindow(); });
    a.open = addItem(
        file, trUi("打开..."), [this] { openFile(); }, QKeySequence::Open);
    file->addSeparator();
    a.save = addItem(
        file, trUi("保存"), [this] { save(); }, QKeySequence::Save);
    a.saveAs = addItem(file, trUi("保存为..."), [this] { saveAs(); });
    a.otherRecords = addItem(file, trUi("其他记录..."), [this] { chooseOtherRecord(*this); });
    a.otherRecords->setEnabled(false);
    a.close = addItem(file, trUi("关闭"), [this] { closeWindow(); });
    file->addSeparator();
    a.print = addItem(file, trUi("打印"));
    a.printSetup = addItem(file, trUi("打印设置..."), [this] { printSetup(); });
    file->addSeparator();
    a.exit = addItem(file, trUi("退出"), [this] { exitProgram(); });

    QMenu *edit = addMenu(trUi("编辑"));
    addHistoryItems(edit, a);
    edit->addSeparator();
    a.cut = addItem(edit, trUi("剪切"), [this] { cut(); });
    a.copy = addItem(
        edit, trUi("复制"), [this] { copy(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    a.paste = addItem(
        edit, trUi("粘贴"), [this] { paste(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    edit->addSeparator();
    // Created here without a handler; only the standard Find key sequence is attached to it.
    a.find = addItem(edit, trUi("查找..."));
    addShortcut(a.find, QKeySequence::Find);

    a.openAlignmentWindow = addBarCommand(trUi("序列比对"));

    // "打印" and "关于" have no action in the protein window: both are shown disabled.
    connectCommonToolButtons();
    toolButton(9)->setEnabled(false);

    finishSetup();
}

// With no host there is nowhere to create a window, so null is returned. newWindow ignores the
// result either way.
SequenceWindow *ProteinWindow::newWindowOfSameKind() { return host() ? host()->newProteinWindow() : nullptr; }


void ProteinWindow::newWindow() { newWindowOfSameKind(); }

// The press has already placed the caret, so the labels and the gutter are brought up to date
// before mouseSelecting_ is set.
void ProteinWindow::mouseDown() {
    updateSelectionLabels();
    updateGutter();
    mouseSelecting_ = true;
}
