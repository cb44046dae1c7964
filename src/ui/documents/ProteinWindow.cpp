#include "ui/documents/ProteinWindow.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "ui/documents/WindowHost.h"

using namespace basepad;
using namespace basepad::ui;

ProteinWindow::ProteinWindow(WindowHost *frame, QWidget *parent) : SequenceWindow(SeqKind::Protein, frame, parent) {
    buildLayout({QStringLiteral("新建"), QStringLiteral("Open"), QStringLiteral("保存为"), QStringLiteral("打印"),
                 QStringLiteral("退出"), QStringLiteral("撤销"), QStringLiteral("剪切"), QStringLiteral("复制"),
                 QStringLiteral("粘贴"), QStringLiteral("关于")});

    ProteinWindowActions &a = actions_;
    QMenu *file = addMenu(QStringLiteral("文件"));
    a.newWindow = addItem(file, QStringLiteral("新建"), [this] { FileNew(); });
    a.open = addItem(file, QStringLiteral("打开..."), [this] { FileOpen(); });
    file->addSeparator();
    a.save = addItem(file, QStringLiteral("保存"), [this] { FileSave(); });
    a.saveAs = addItem(file, QStringLiteral("保存为..."), [this] { FileSaveAs(); });
    a.close = addItem(file, QStringLiteral("关闭"), [this] { Close1Click(); });
    file->addSeparator();
    a.print = addItem(file, QStringLiteral("打印"));
    a.printSetup = addItem(file, QStringLiteral("打印设置..."), [this] { FilePrintSetup(); });
    file->addSeparator();
    a.exit = addItem(file, QStringLiteral("退出"), [this] { FileExit(); });

    QMenu *edit = addMenu(QStringLiteral("编辑"));
    a.undo = addItem(edit, QStringLiteral("撤销"), [this] { EditUndo(); });
    edit->addSeparator();
    a.cut = addItem(edit, QStringLiteral("剪切"), [this] { EditCut(); });
    a.copy = addItem(edit, QStringLiteral("复制"), [this] { EditCopy(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    a.paste = addItem(edit, QStringLiteral("粘贴"), [this] { EditPaste(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    edit->addSeparator();
    a.find = addItem(edit, QStringLiteral("查找..."));

    a.openAlignmentWindow = addBarCommand(QStringLiteral("序列比对"));

    // "打印" and "关于" have no action in the protein window.
    connectCommonToolButtons();

    finishSetup();
}

SequenceWindow *ProteinWindow::newWindowOfSameKind() { return host() ? host()->newProteinWindow() : nullptr; }

QString ProteinWindow::openFilter() const { return QStringLiteral("Seqlore|*.pro|All Files|*.*"); }
QString ProteinWindow::openExtension() const { return QStringLiteral(".pro"); }
QString ProteinWindow::saveFilter() const { return QStringLiteral("Seqlore Files|*.pro|Text Files|*.TXT"); }
QString ProteinWindow::saveExtension() const { return QStringLiteral("pro"); }

void ProteinWindow::FileNew() { newWindowOfSameKind(); }

void ProteinWindow::mouseDown() {
    UpdateSelectionStatus();
    UpdateLineNumbers();
    MouseSelecting = true;
}
