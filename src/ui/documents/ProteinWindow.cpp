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

    QMenu *file = addMenu(QStringLiteral("文件"));
    addItem(file, QStringLiteral("新建"), QStringLiteral("FileNew"), [this] { FileNew(); });
    addItem(file, QStringLiteral("打开..."), QStringLiteral("FileOpen"), [this] { FileOpen(); });
    file->addSeparator();
    addItem(file, QStringLiteral("保存"), QStringLiteral("FileSave"), [this] { FileSave(); });
    addItem(file, QStringLiteral("保存为..."), QStringLiteral("FileSaveAs"), [this] { FileSaveAs(); });
    addItem(file, QStringLiteral("关闭"), QStringLiteral("Close1Click"), [this] { Close1Click(); });
    file->addSeparator();
    addItem(file, QStringLiteral("打印"), QStringLiteral("FilePrintItemClick"), false);
    addItem(file, QStringLiteral("打印设置..."), QStringLiteral("FilePrintSetup"), [this] { FilePrintSetup(); });
    file->addSeparator();
    addItem(file, QStringLiteral("退出"), QStringLiteral("FileExit"), [this] { FileExit(); });

    QMenu *edit = addMenu(QStringLiteral("编辑"));
    addItem(edit, QStringLiteral("撤销"), QStringLiteral("EditUndo"), [this] { EditUndo(); });
    edit->addSeparator();
    addItem(edit, QStringLiteral("剪切"), QStringLiteral("EditCut"), [this] { EditCut(); });
    addItem(edit, QStringLiteral("复制"), QStringLiteral("EditCopy"), [this] { EditCopy(); },
            QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(edit, QStringLiteral("粘贴"), QStringLiteral("EditPaste"), [this] { EditPaste(); },
            QKeySequence(Qt::CTRL | Qt::Key_P));
    edit->addSeparator();
    addItem(edit, QStringLiteral("查找..."), QStringLiteral("Find1Click"), false);

    addBarCommand(QStringLiteral("序列比对"), QStringLiteral("SeqAlignment1Click"), false);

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
