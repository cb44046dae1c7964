#include "ui/documents/DnaWindow.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <cctype>

#include "ui/common/UserDialogs.h"
#include "ui/documents/WindowHost.h"
#include "ui/documents/SelectRangeDialog.h"
#include "core/util/PlatformInt.h"

#include <QLineEdit>

using namespace basepad;
using namespace basepad::ui;

DnaWindow::DnaWindow(WindowHost *frame, QWidget *parent) : SequenceWindow(SeqKind::Dna, frame, parent) {
    buildLayout({QStringLiteral("新建"), QStringLiteral("打开"), QStringLiteral("保存为"), QStringLiteral("打印"),
                 QStringLiteral("退出"), QStringLiteral("撤销"), QStringLiteral("剪切"), QStringLiteral("复制"),
                 QStringLiteral("粘贴"), QStringLiteral("关于")});

    QMenu *file = addMenu(QStringLiteral("文件"));
    addItem(file, QStringLiteral("新建"), QStringLiteral("FileNew"), [this] { FileNew(); });
    addItem(file, QStringLiteral("打开..."), QStringLiteral("FileOpen"), [this] { FileOpen(); });
    addItem(file, QStringLiteral("关闭"), QStringLiteral("CLose1Click"), [this] { CLose1Click(); });
    file->addSeparator();
    addItem(file, QStringLiteral("保存"), QStringLiteral("FileSave"), [this] { FileSave(); });
    addItem(file, QStringLiteral("保存为..."), QStringLiteral("FileSaveAs"), [this] { FileSaveAs(); });
    QMenu *import = file->addMenu(QStringLiteral("导入"));
    addItem(import, QStringLiteral("Genebank Report 文件"), QStringLiteral("Genebank1Click"),
            [this] { Genebank1Click(); });
    addItem(import, QStringLiteral("Fasta Format 文件"), QStringLiteral("FastaFormat1Click"),
            [this] { FastaFormat1Click(); });
    addItem(import, QStringLiteral("DNAStar 文件"), QStringLiteral("DNAStar1Click"), [this] { DNAStar1Click(); });
    file->addSeparator();
    addItem(file, QStringLiteral("打印"), QStringLiteral("FilePrintItemClick"), false);
    addItem(file, QStringLiteral("打印设置..."), QStringLiteral("FilePrintSetup"), [this] { FilePrintSetup(); });
    file->addSeparator();
    addItem(file, QStringLiteral("退出"), QStringLiteral("FileExit"), [this] { FileExit(); });

    QMenu *edit = addMenu(QStringLiteral("编辑"));
    addItem(edit, QStringLiteral("撤销"), QStringLiteral("EditUndo"), [this] { EditUndo(); });
    addItem(edit, QStringLiteral("移除载体序列"), QStringLiteral("RemoveVectorSeq1Click"), false);
    edit->addSeparator();
    addItem(edit, QStringLiteral("剪切"), QStringLiteral("EditCut"), [this] { EditCut(); });
    addItem(edit, QStringLiteral("复制"), QStringLiteral("EditCopy"), [this] { EditCopy(); },
            QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(edit, QStringLiteral("粘贴"), QStringLiteral("EditPaste"), [this] { EditPaste(); },
            QKeySequence(Qt::CTRL | Qt::Key_P));
    addItem(edit, QStringLiteral("清除"), QStringLiteral("Clear1Click"), [this] { Clear1Click(); });
    edit->addSeparator();
    addItem(edit, QStringLiteral("选择 从 ... 到 ..."), QStringLiteral("Selectfromto1Click"),
            [this] { Selectfromto1Click(); });
    addItem(edit, QStringLiteral("全选"), QStringLiteral("SelectAll1Click"), [this] { SelectAll1Click(); });
    edit->addSeparator();
    addItem(edit, QStringLiteral("转为大写字母"), QStringLiteral("TOUPPERCASE1Click"), [this] { TOUPPERCASE1Click(); });
    addItem(edit, QStringLiteral("转为小写字母"), QStringLiteral("tolowercase1Click"), [this] { tolowercase1Click(); });
    edit->addSeparator();
    addItem(edit, QStringLiteral("查找..."), QStringLiteral("Find1Click"), false);
    addItem(edit, QStringLiteral("查找 &ORF..."), QStringLiteral("FindORF1Click"), false);

    QMenu *convert = addMenu(QStringLiteral("转换"));
    addItem(convert, QStringLiteral("反序排列"), QStringLiteral("Reverse1Click"), false);
    addItem(convert, QStringLiteral("反相为互补碱基"), QStringLiteral("ReverseComplementry1Click"), false);
    convert->addSeparator();
    addItem(convert, QStringLiteral("翻译 一个框架"), QStringLiteral("T1Click"), false);
    addItem(convert, QStringLiteral("翻译 三个框架"), QStringLiteral("Translatethreeframe1Click"), false);

    addBarCommand(QStringLiteral("限制性酶切图谱"), QStringLiteral("RestrictionMap1Click"), false);

    QMenu *pcr = addMenu(QStringLiteral("PCR 引物设计"));
    addItem(pcr, QStringLiteral("启动引物选择"), QStringLiteral("StartSelection1Click"), false);
    addItem(pcr, QStringLiteral("编辑引物参数"), QStringLiteral("N13Click"), false);
    pcr->addSeparator();
    addItem(pcr, QStringLiteral("标准参数"), QStringLiteral("StandardParameters1Click"), false);
    addItem(pcr, QStringLiteral("较高要求"), QStringLiteral("HighString1Click"), false);
    addItem(pcr, QStringLiteral("较低要求"), QStringLiteral("LowerStringency1Click"), false);
    pcr->addSeparator();
    addItem(pcr, QStringLiteral("评估一引物"), QStringLiteral("EvaluateaPrimer1Click"), false);

    addBarCommand(QStringLiteral("序列比对"), QStringLiteral("SeqAlignment1Click"), false);

    // Tool bar: the menu commands of the same name; "打印" has no action, "关于" shows the About box.
    connectCommonToolButtons();
    connect(toolButton(9), &QToolButton::clicked, this, [this] {
        if (host())
            host()->showAbout();
    });

    finishSetup();
}

SequenceWindow *DnaWindow::newWindowOfSameKind() { return host() ? host()->newDnaWindow() : nullptr; }

QString DnaWindow::openFilter() const { return QStringLiteral("Seqlore|*.dna|All Files|*.*"); }
QString DnaWindow::openExtension() const { return QStringLiteral("dna"); }
QString DnaWindow::saveFilter() const { return QStringLiteral("Seqlore Files|*.dna|Text Files|*.TXT|DNAStar|*.seq"); }
QString DnaWindow::saveExtension() const { return QStringLiteral("dna"); }

void DnaWindow::FileNew() { newWindowOfSameKind(); }

void DnaWindow::Genebank1Click() {
    if (host())
        host()->openDnaFile();
}

void DnaWindow::FastaFormat1Click() { Genebank1Click(); }

void DnaWindow::DNAStar1Click() { Genebank1Click(); }

void DnaWindow::Clear1Click() {
    if (selection().length > 0)
        replaceSelection({});
}

void DnaWindow::SelectAll1Click() {
    setSelection({0, text().size()});
    UpdateSelectionStatus();
}

bool DnaWindow::applySelectFromTo(const QString &from, const QString &to) {
    const std::string fromText = from.toStdString(), toText = to.toStdString();
    const auto a = parsePlatformInt(fromText);
    const auto b = a ? parsePlatformInt(toText) : std::nullopt;
    if (!a || !b) {
        showMessage(this, QStringLiteral("Basepad"),
                    QString::fromStdString(invalidIntegerMessage(a ? toText : fromText)), Buttons::Ok, Icon::Error);
        return false;
    }
    const auto sel = selectFromTo(*a, *b, text().size());
    // A reversed range, or one wholly outside the text, selects nothing: the caret goes to "from".
    const long long caret = std::clamp<long long>(*a - 1, 0, static_cast<long long>(text().size()));
    setSelection(sel ? *sel : Selection{static_cast<std::size_t>(caret), 0});
    UpdateSelectionStatus();
    scrollToCaret();
    return true;
}

void DnaWindow::Selectfromto1Click() {
    SelectRangeDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        applySelectFromTo(dialog.Edit1->text(), dialog.Edit2->text());
}

void DnaWindow::changeCase(bool upper) {
    const auto convert = [upper](std::string s) {
        for (char &c : s)
            c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                        : std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const Selection sel = selection();
    if (sel.length == 0) {
        setText(convert(text()));
        return;
    }
    replaceSelection(convert(selectedText()));
    setSelection(sel);
}

void DnaWindow::TOUPPERCASE1Click() { changeCase(true); }

void DnaWindow::tolowercase1Click() { changeCase(false); }
