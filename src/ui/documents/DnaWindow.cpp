/*
 * Builds the DNA window's menus, tool bar, feature list and topology label, and carries out the
 * window's own editing and selection commands. Many items get no handler here. The checked state
 * of the "环状序列" action is the only record of the topology: setCircular keeps that action, the
 * feature list and the status bar label in step, and isCircular reads it back. recordRead takes a
 * read record's topology, features, description and metadata. Commands that reach other windows
 * (new, import, protein file, About) go through the host and do nothing without one. Text changes
 * pass a step name so that each one is a single entry in the history.
 */
#include "ui/documents/DnaWindow.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QUndoStack>
#include <algorithm>

#include "core/documents/SequenceRecords.h"
#include "core/util/Ascii.h"
#include "core/util/PlatformInt.h"
#include "ui/common/ChildWindows.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/FeatureListView.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/RecordsChooser.h"
#include "ui/documents/SelectRangeDialog.h"
#include "ui/documents/SequenceEditor.h"
#include "ui/documents/WindowHost.h"

#include "ui/common/UiText.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

using namespace basepad;
using namespace basepad::ui;

// buildLayout runs first because later steps use what it builds without null checks: the feature
// list is inserted into layout(), and the label is added to the status bar that findChild finds.
DnaWindow::DnaWindow(WindowHost *frame, QWidget *parent) : SequenceWindow(SeqKind::Dna, frame, parent) {
    buildLayout();

    DnaWindowActions &a = actions_;
    QMenu *file = addMenu(trUi("文件"));
    a.newWindow = addItem(file, trUi("新建"), [this] { newWindow(); });
    a.open = addItem(
        file, trUi("打开..."), [this] { openFile(); }, QKeySequence::Open);
    a.openProteinFile = addItem(file, trUi("打开蛋白质文件..."), [this] { openProteinFile(); });
    a.close = addItem(file, trUi("关闭"), [this] { closeWindow(); });
    file->addSeparator();
    a.save = addItem(
        file, trUi("保存"), [this] { save(); }, QKeySequence::Save);
    a.saveAs = addItem(file, trUi("保存为..."), [this] { saveAs(); });
    a.otherRecords = addItem(file, trUi("其他记录..."), [this] { chooseOtherRecord(*this); });
    a.otherRecords->setEnabled(false);
    QMenu *import = file->addMenu(trUi("导入"));
    a.importGenbank = addItem(import, trUi("Genebank Report 文件"), [this] { importSequenceFile(); });
    a.importFasta = addItem(import, trUi("Fasta Format 文件"), [this] { importSequenceFile(); });
    a.importDnaStar = addItem(import, trUi("DNAStar 文件"), [this] { importSequenceFile(); });
    QMenu *exportMenu = file->addMenu(trUi("导出"));
    // Items added without a handler, like these, only act if something else connects them;
    // DocumentCommands.h names the tool installers as the place where that happens.
    a.exportGenBank = addItem(exportMenu, trUi("GenBank 文件..."));
    a.exportFasta = addItem(exportMenu, trUi("FASTA 文件..."));
    file->addSeparator();
    a.print = addItem(file, trUi("打印"));
    a.printSetup = addItem(file, trUi("打印设置..."), [this] { printSetup(); });
    file->addSeparator();
    a.exit = addItem(file, trUi("退出"), [this] { exitProgram(); });

    QMenu *edit = addMenu(trUi("编辑"));
    addHistoryItems(edit, a);
    a.removeVector = addItem(edit, trUi("移除载体序列"));
    edit->addSeparator();
    a.cut = addItem(edit, trUi("剪切"), [this] { cut(); });
    a.copy = addItem(
        edit, trUi("复制"), [this] { copy(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    a.paste = addItem(
        edit, trUi("粘贴"), [this] { paste(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    a.clear = addItem(edit, trUi("清除"), [this] { clear(); });
    edit->addSeparator();
    a.selectRange = addItem(edit, trUi("选择 从 ... 到 ..."), [this] { selectRange(); });
    a.selectAll = addItem(edit, trUi("全选"), [this] { selectAll(); });
    edit->addSeparator();
    a.toUpperCase = addItem(edit, trUi("转为大写字母"), [this] { toUpperCase(); });
    a.toLowerCase = addItem(edit, trUi("转为小写字母"), [this] { toLowerCase(); });
    edit->addSeparator();
    a.find = addItem(edit, trUi("查找..."));
    addShortcut(a.find, QKeySequence::Find);
    a.findOrf = addItem(edit, trUi("查找 &ORF..."));
    a.findOrfsSixFrames = addItem(edit, trUi("ORF 查找器 (六个框架)..."));
    a.openMapView = addItem(edit, trUi("图形图谱..."));
    edit->addSeparator();
    // The action is checkable, so the handler gets its new checked state; setCircular then repeats
    // that state to the feature list and the label.
    a.circular = addItem(edit, trUi("环状序列"), [this](bool on) {
        setCircular(on);
        // A switched topology is unsaved work that no walk through the text's history takes back.
        setModified(true);
        editor()->history()->resetClean();
    });
    a.circular->setCheckable(true);

    QMenu *convert = addMenu(trUi("转换"));
    a.reverse = addItem(convert, trUi("反序排列"));
    a.reverseComplement = addItem(convert, trUi("反相为互补碱基"));
    convert->addSeparator();
    a.translateOneFrame = addItem(convert, trUi("翻译 一个框架"));
    a.translateThreeFrames = addItem(convert, trUi("翻译 三个框架"));
    a.translateSixFrames = addItem(convert, trUi("翻译 六个框架..."));

    a.openRestrictionMap = addBarCommand(trUi("限制性酶切图谱"));

    QMenu *pcr = addMenu(trUi("PCR 引物设计"));
    a.startPrimerSearch = addItem(pcr, trUi("启动引物选择"));
    a.editPrimerParameters = addItem(pcr, trUi("编辑引物参数"));
    pcr->addSeparator();
    a.useStandardPreset = addItem(pcr, trUi("标准参数"));
    a.useHighStringency = addItem(pcr, trUi("较高要求"));
    a.useLowStringency = addItem(pcr, trUi("较低要求"));
    pcr->addSeparator();
    a.evaluatePrimer = addItem(pcr, trUi("评估一引物"));

    QMenu *cloning = addMenu(trUi("克隆"));
    a.cloningPcr = addItem(cloning, trUi("PCR..."));
    a.cloningRestriction = addItem(cloning, trUi("酶切连接..."));
    a.cloningAssembly = addItem(cloning, trUi("组装..."));

    a.openAlignmentWindow = addBarCommand(trUi("序列比对"));

    // Tool bar: the menu commands of the same name; "打印" has no action, "关于" shows the About box.
    connectCommonToolButtons();
    // Without a host, the About button does nothing.
    connect(toolButton(9), &QToolButton::clicked, this, [this] {
        if (host())
            host()->showAbout();
    });

    // The feature list sits under the text, shown only while the record has features; the
    // topology is a permanent entry of the status bar.
    featureList_ = new FeatureListView(editor(), this);
    connect(featureList_, &FeatureListView::featureSelected, this, [this] {
        updateSelectionLabels();
        updateGutter();
    });
    connect(featureList_, &FeatureListView::featuresRemoved, this,
            [this](const QString &message) { findChild<QStatusBar *>()->showMessage(message); });
    // The cast assumes that buildLayout gave the window a QBoxLayout. Inserting at count() - 1
    // puts the list just before the layout's last item.
    auto *outer = static_cast<QBoxLayout *>(layout());
    outer->insertWidget(outer->count() - 1, featureList_);
    topologyLabel_ = new QLabel(this);
    topologyLabel_->setObjectName(QStringLiteral("TopologyLabel"));
    findChild<QStatusBar *>()->addPermanentWidget(topologyLabel_);
    // This must come after the feature list and the label exist, since setCircular uses both. It
    // also sets the label's first text to linear.
    setCircular(false);

    // This runs last, once every menu item, the feature list and the topology label are in place.
    finishSetup();
}

// There is no separate flag; the menu item's check mark is the topology.
bool DnaWindow::isCircular() const { return actions_.circular->isChecked(); }

void DnaWindow::setCircular(bool circular) {
    actions_.circular->setChecked(circular);
    featureList_->setCircular(circular);
    topologyLabel_->setText(circular ? trUi("环状 (circular)") : trUi("线性 (linear)"));
}

void DnaWindow::recordRead(const SequenceRecord &record) {
    // Topology is set before the features so that the table's refresh reads their locations with
    // the record's topology. For example, a feature across the origin needs the circle.
    setCircular(record.topology == Topology::Circular);
    featureList_->setFeatures(record.features);
    recordDescription_ = record.description;
    recordMetadata_ = record.metadata;
}

// Returns nullptr when there is no host to make the window.
SequenceWindow *DnaWindow::newWindowOfSameKind() { return host() ? host()->newDnaWindow() : nullptr; }


// The new window is not used here; the host keeps it.
void DnaWindow::newWindow() { newWindowOfSameKind(); }

// All three import items land here: each asks the host to open a DNA file.
void DnaWindow::importSequenceFile() {
    if (host())
        host()->openDnaFile();
}

void DnaWindow::openProteinFile() {
    if (!host())
        return;
    // The new window asks with its own filters; a choice cancelled or refused leaves no empty window.
    ProteinWindow *p = host()->newProteinWindow();
    if (!p)
        return;
    p->openFile();
    // A window still untitled after openFile loaded nothing, so it is closed again.
    if (p->document().isUntitled())
        closeChildWindow(p);
}

void DnaWindow::clear() {
    // With an empty selection there is nothing to clear and no history step is made.
    if (selection().length > 0)
        replaceSelection({}, trUi("清除"));
}

void DnaWindow::selectAll() {
    // On empty text this gives {0, 0}, a caret at the start.
    setSelection({0, text().size()});
    updateSelectionLabels();
}

bool DnaWindow::applySelectFromTo(const QString &from, const QString &to) {
    const std::string fromText = from.toStdString(), toText = to.toStdString();
    const auto a = parsePlatformInt(fromText);
    // The second entry is parsed only when the first is valid. An invalid "from" is therefore the
    // one reported, even if "to" is bad too.
    const auto b = a ? parsePlatformInt(toText) : std::nullopt;
    if (!a || !b) {
        showInvalidInteger(this, a ? to : from);
        return false;
    }
    const auto sel = selectFromTo(*a, *b, text().size());
    // A reversed range, or one wholly outside the text, selects nothing: the caret goes to "from".
    const long long caret = std::clamp<long long>(*a - 1, 0, static_cast<long long>(text().size()));
    setSelection(sel ? *sel : Selection{static_cast<std::size_t>(caret), 0});
    updateSelectionLabels();
    scrollToCaret();
    return true;
}

void DnaWindow::selectRange() {
    SelectRangeDialog dialog(this);
    // A cancelled dialog changes nothing. After a bad entry the message shows and the dialog is
    // already gone.
    if (dialog.exec() == QDialog::Accepted)
        applySelectFromTo(dialog.fromEdit->text(), dialog.toEdit->text());
}

void DnaWindow::changeCase(bool upper) {
    // The lambda takes its string by value and returns the converted copy. Only ASCII letters
    // change.
    const auto convert = [upper](std::string s) {
        for (char &c : s)
            c = upper ? basepad::asciiUpper(c) : basepad::asciiLower(c);
        return s;
    };
    const QString step = upper ? trUi("转为大写字母") : trUi("转为小写字母");
    const Selection sel = selection();
    // With no selection the whole text is converted as one step; otherwise only the selected range
    // is converted.
    if (sel.length == 0) {
        setText(convert(text()), step);
        return;
    }
    editor()->replaceRange(sel, convert(selectedText()), step);
}

void DnaWindow::toUpperCase() { changeCase(true); }

void DnaWindow::toLowerCase() { changeCase(false); }
