#include "ui/alignment/AlignmentWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPromise>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QThreadPool>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/align/Aligner.h"
#include "core/align/Engine.h"
#include "core/alignment/AlignmentFormats.h"
#include "core/documents/SequenceFile.h"
#include "core/figures/AlignmentFigure.h"
#include "core/figures/FigureFile.h"
#include "ui/alignment/AlignmentInputDialog.h"
#include "ui/alignment/AlignmentListView.h"
#include "ui/alignment/GuideTreeView.h"
#include "ui/common/ChildWindows.h"
#include "ui/common/FigurePainter.h"
#include "ui/common/HistoryActions.h"
#include "ui/common/Printing.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/SequenceWindow.h"
#include "ui/documents/WindowHost.h"

namespace basepad::ui {

using basepad::ui::AlignmentListView;
using basepad::ui::Answer;
using basepad::ui::Buttons;
using basepad::ui::Icon;
using basepad::ui::showMessage;

namespace {

// Runs are not waited for when the program quits (the global pool would be), so a long run never
// keeps a closed program alive. Never deleted for the same reason.
QThreadPool *runPool() {
    static auto *pool = new QThreadPool;
    return pool;
}

bool onUiThread() { return QCoreApplication::instance() && QThread::currentThread() == qApp->thread(); }

/// The window as the engine's messages reach it; read only on the user-interface thread, while the
/// worker merely passes the link along.
struct WindowLink {
    QPointer<AlignmentWindow> window;
};

/// The engine's messages for one window. Called from the worker thread during a run: status texts
/// are posted to the window, boxes and the question are shown on the user-interface thread while
/// the run waits for them. Once the window has gone, nothing is shown and questions are answered No.
class WindowMessages : public basepad::align::EngineMessages {
public:
    const std::shared_ptr<WindowLink> link = std::make_shared<WindowLink>();
    /// The run in progress; set and read only on its worker thread. The window cancels it when it goes.
    QPromise<basepad::AlignedRows> *run = nullptr;

    char prompt(const std::string &text) override {
        return ask<char>('n', [this, text]() -> char {
            if (!link->window)
                return 'n';
            // The engine's warning as it wrote it, then the question that the Yes and No answer.
            const QString question = QString::fromStdString(text) + QStringLiteral("\n\nContinue the alignment?");
            return showMessage(link->window, QStringLiteral("Prompt"), question, Buttons::YesNo, Icon::Question) ==
                           Answer::Yes
                       ? 'y'
                       : 'n';
        });
    }
    void fatal(const std::string &text) override { box(QStringLiteral("Fatal"), text, Icon::Error); }
    void error(const std::string &text) override { box(QStringLiteral("Error"), text, Icon::Error); }
    void warning(const std::string &text) override { box(QStringLiteral("Warning"), text, Icon::Warning); }
    void status(const std::string &text) override {
        const QString t = QString::fromStdString(text);
        if (onUiThread()) {
            if (link->window)
                link->window->setStatusText(t);
        } else if (QCoreApplication *app = QCoreApplication::instance(); app && !abandoned()) {
            QMetaObject::invokeMethod(
                app,
                [target = link, t] {
                    if (target->window)
                        target->window->setStatusText(t);
                },
                Qt::QueuedConnection);
        }
    }

private:
    bool abandoned() const { return run && run->isCanceled(); }

    template <class R, class F> R ask(R whenGone, F f) {
        if (onUiThread())
            return f();
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || abandoned())
            return whenGone;
        R result = whenGone;
        QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection, &result);
        return result;
    }
    void box(const QString &caption, const std::string &text, Icon icon) {
        ask<int>(0, [this, caption, text, icon] {
            if (link->window)
                showMessage(link->window, caption, QString::fromStdString(text), Buttons::Ok, icon);
            return 0;
        });
    }
};

} // namespace

struct AlignmentWindow::EngineHost {
    WindowMessages messages;
    basepad::align::Engine engine{messages};
};

/// One hand edit of the rows: the rows before and after it. Alignments are small enough that
/// whole copies are the simplest faithful record. The edit is made before the step is pushed, so
/// the first redo does nothing.
class RowsEditStep : public QUndoCommand {
public:
    RowsEditStep(AlignmentWindow &window, const QString &name, AlignmentWindow::RowsState before,
                 AlignmentWindow::RowsState after)
        : QUndoCommand(name), window_(window), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { window_.setRowsState(before_); }
    void redo() override {
        if (pushed_)
            pushed_ = false;
        else
            window_.setRowsState(after_);
    }

private:
    AlignmentWindow &window_;
    AlignmentWindow::RowsState before_, after_;
    bool pushed_ = true;
};

AlignmentWindow::RowsState AlignmentWindow::rowsState() const {
    return {model_.fileList, model_.nameList, model_.seqTexts, treeView_->newick(), alignEnabled_};
}

void AlignmentWindow::setRowsState(const RowsState &state) {
    model_.fileList = state.fileList;
    model_.nameList = state.nameList;
    model_.seqTexts = state.seqTexts;
    if (state.tree != treeView_->newick())
        treeView_->setNewick(state.tree);
    refresh();
    setAlignEnabled(state.alignEnabled);
}

template <typename F> void AlignmentWindow::editRows(const QString &step, F edit) {
    RowsState before = rowsState();
    edit();
    RowsState after = rowsState();
    // Only a change of the rows is a step: enabling the run alone is not worth one.
    if (after.fileList != before.fileList || after.nameList != before.nameList || after.seqTexts != before.seqTexts ||
        after.tree != before.tree)
        history_->push(new RowsEditStep(*this, step, std::move(before), std::move(after)));
}

AlignmentWindow::AlignmentWindow(QWidget *parent)
    : QWidget(parent), history_(new QUndoStack(this)), host_(std::make_shared<EngineHost>()) {
    setWindowTitle(trUi("序列比对"));
    setAttribute(Qt::WA_DeleteOnClose);
    host_->messages.link->window = this;
    // Gaps of loaded files are stripped: a run always starts from the bare sequences.
    host_->engine.options.stripAllGaps = true;
    host_->engine.init();

    chooseFiles = [this](std::vector<std::string> &fileList) {
        AlignmentInputDialog dialog(fileList, this);
        return dialog.exec() == QDialog::Accepted;
    };

    chooseBlockWidth = [this]() -> std::optional<int> {
        bool ok = false;
        const int width = QInputDialog::getInt(this, trUi("导出图形"), trUi("每块列数:"), 60, 10, 1000, 10, &ok);
        return ok ? std::optional<int>(width) : std::nullopt;
    };

    menuBar_ = new QMenuBar(this);
    toolBar_ = new QToolBar(this);
    toolBar_->setIconSize(QSize(18, 18));
    auto addItem = [this](QMenu *menu, const QString &caption, auto slot, const QKeySequence &shortcut = {}) {
        QAction *a = menu->addAction(caption);
        if (!shortcut.isEmpty()) {
            a->setShortcut(shortcut);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto addTool = [this](QAction *a, const QString &hint, QStyle::StandardPixmap icon) {
        a->setIcon(style()->standardIcon(icon));
        a->setToolTip(hint);
        toolBar_->addAction(a);
    };

    AlignmentWindowActions &a = actions_;
    QMenu *file = menuBar_->addMenu(trUi("文件"));
    a.importSequences = addItem(file, trUi("输入序列"), &AlignmentWindow::importSequences);
    a.openAlignedFile = addItem(file, trUi("打开队列文件..."), &AlignmentWindow::chooseAlignedFile, QKeySequence::Open);
    a.saveAs = addItem(file, trUi("保存为..."), &AlignmentWindow::saveAs, QKeySequence::Save);
    a.saveInFormat = addItem(file, trUi("按格式保存..."), &AlignmentWindow::saveInFormat);
    a.exportFigure = addItem(file, trUi("导出图形..."), &AlignmentWindow::exportFigure);
    a.exportTree = addItem(file, trUi("导出树..."), &AlignmentWindow::exportTree);
    a.exportTree->setEnabled(false); // until a run has drawn a tree
    a.printStyle = addItem(file, trUi("打印设置..."), &AlignmentWindow::printShaded);
    a.print = addItem(file, trUi("打印..."), &AlignmentWindow::print);
    a.close = addItem(file, trUi("关闭"), &AlignmentWindow::closeWindow);
    QMenu *edit = menuBar_->addMenu(trUi("编辑"));
    a.insertSequence =
        addItem(edit, trUi("插入一序列"), &AlignmentWindow::insertSequence, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    a.deleteSequence =
        addItem(edit, trUi("删除一序列"), &AlignmentWindow::deleteSequence, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    a.toggleBlockMode = addItem(edit, trUi("改变模式..."), &AlignmentWindow::toggleBlockMode);
    a.insertOneSpace =
        addItem(edit, trUi("插入一空格"), &AlignmentWindow::insertOneSpace, QKeySequence(Qt::Key_Insert));
    a.deleteSelectedSpaces =
        addItem(edit, trUi("删除选中的空格"), &AlignmentWindow::deleteSelectedSpaces, QKeySequence(Qt::Key_Delete));
    edit->addSeparator();
    const HistoryActions history = addHistoryActions(*history_, *this, *edit);
    a.undoStep = history.undo;
    a.redoStep = history.redo;
    QMenu *align = menuBar_->addMenu(trUi("队列"));
    a.runAlignment = addItem(align, trUi("执行排列..."), &AlignmentWindow::runAlignment);
    a.undoAlignment = addItem(align, trUi("撤销排列"), &AlignmentWindow::undoAlignment);
    a.sortByTree = addItem(align, trUi("按树排序"), &AlignmentWindow::sortByTree);
    a.sortByTree->setEnabled(false); // until a tree stands beside rows in another order

    addTool(a.importSequences, trUi("导入序列"), QStyle::SP_FileDialogNewFolder);
    addTool(a.openAlignedFile, trUi("打开队列"), QStyle::SP_DialogOpenButton);
    addTool(a.saveAs, trUi("保存为..."), QStyle::SP_DialogSaveButton);
    addTool(a.print, trUi("打印"), QStyle::SP_FileDialogDetailedView);
    toolBar_->addSeparator();
    // Two buttons of the tool bar that have no command: shown disabled, so that none looks usable.
    for (const auto &[hint, icon] : {std::pair{trUi("插入 (添加) 序列"), QStyle::SP_FileDialogStart},
                                     std::pair{trUi("删除序列"), QStyle::SP_TrashIcon}}) {
        auto *inert = new QAction(this);
        inert->setEnabled(false);
        addTool(inert, hint, icon);
    }
    addTool(a.toggleBlockMode, trUi("改变格式"), QStyle::SP_BrowserReload);
    addTool(a.runAlignment, trUi("执行排列..."), QStyle::SP_MediaPlay);
    fastMode_ = new QCheckBox(trUi("快速模式 (k-tuple)"), toolBar_);
    fastMode_->setToolTip(trUi("k-tuple 距离代替两两比对, 用于大量序列"));
    toolBar_->addWidget(fastMode_);
    accurateMode_ = new QCheckBox(trUi("精确模式"), toolBar_);
    accurateMode_->setToolTip(trUi("一致性打分与迭代优化, 较慢但更准确"));
    toolBar_->addWidget(accurateMode_);
    // One mode per run: ticking one clears the other.
    connect(fastMode_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            accurateMode_->setChecked(false);
    });
    connect(accurateMode_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            fastMode_->setChecked(false);
    });
    toolBar_->addSeparator();
    addTool(a.close, trUi("关闭"), QStyle::SP_DialogCloseButton);

    nameList_ = new AlignmentListView(AlignmentListView::Kind::Names, model_, this);
    nameList_->setObjectName(QStringLiteral("nameList"));
    alignmentList_ = new AlignmentListView(AlignmentListView::Kind::Alignment, model_, this);
    alignmentList_->setObjectName(QStringLiteral("alignmentList"));
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(nameList_);
    splitter_->addWidget(alignmentList_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kAlignNameListWidth, 600});
    // The two lists always show the same top line.
    connect(alignmentList_, &AlignmentListView::topLineChanged, nameList_, &AlignmentListView::setTopLine);
    connect(nameList_, &AlignmentListView::topLineChanged, alignmentList_, &AlignmentListView::setTopLine);
    // The guide tree sits left of the names once a run has made one.
    treeView_ = new GuideTreeView(this);
    treeView_->setObjectName(QStringLiteral("guideTree"));
    treePanel_ = new QScrollArea(this);
    treePanel_->setObjectName(QStringLiteral("guideTreePanel"));
    treePanel_->setWidgetResizable(true);
    treePanel_->setFrameShape(QFrame::NoFrame);
    treePanel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treePanel_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    treePanel_->setWidget(treeView_);
    treePanel_->hide();
    splitter_->insertWidget(0, treePanel_);
    connect(alignmentList_, &AlignmentListView::topLineChanged, treeView_, &GuideTreeView::setTopLine);

    auto *statusBar = new QStatusBar(this);
    status_ = new QLabel(statusBar);
    progress_ = new QProgressBar(statusBar);
    progress_->setRange(0, 0); // a run reports no fraction done, only that it goes on
    progress_->setMaximumWidth(160);
    progress_->hide();
    statusBar->addWidget(status_, 1);
    statusBar->addPermanentWidget(progress_);
    statusBar->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(toolBar_);
    layout->addWidget(splitter_, 1);
    layout->addWidget(statusBar);
    updateActions();
}

AlignmentWindow::~AlignmentWindow() {
    host_->messages.link->window = nullptr;
    // A run goes on alone: it owns the engine through its copy of the host, shows nothing more and
    // its result is dropped with the watcher.
    if (runWatcher_)
        runWatcher_->cancel();
}

QList<QAction *> AlignmentWindow::menuBarActions() const { return menuBar_->actions(); }

void AlignmentWindow::markSaved() {
    savedNames_ = model_.nameList;
    savedTexts_ = model_.seqTexts;
}

bool AlignmentWindow::hasUnsavedEdits() const {
    return model_.nameList != savedNames_ || model_.seqTexts != savedTexts_;
}

bool AlignmentWindow::maybeSave() {
    if (!hasUnsavedEdits())
        return true;
    switch (askSaveChanges(this)) {
    case Answer::Yes:
        saveAs();
        return !hasUnsavedEdits(); // a cancelled or failed save keeps the window open
    case Answer::No: return true;
    default: return false;
    }
}

void AlignmentWindow::closeEvent(QCloseEvent *e) {
    if (closeConfirmed_ || maybeSave())
        e->accept();
    else
        e->ignore();
}

QString AlignmentWindow::statusText() const { return status_->text(); }

void AlignmentWindow::setStatusText(const QString &text) { status_->setText(text); }

std::string AlignmentWindow::workFilePath(const std::string &name) const { return host_->engine.workFilePath(name); }

void AlignmentWindow::refresh() {
    alignmentList_->refresh();
    nameList_->refresh();
    nameList_->setTopLine(alignmentList_->topLine());
    if (treeView_)
        updateGuideTree();
}

void AlignmentWindow::updateGuideTree() {
    // The tree of the last run stays beside the names only while it names the same sequences (a run
    // that made no tree may leave an older one in the work folder).
    bool fits = treeView_->hasTree();
    if (fits) {
        std::vector<std::string> leaves = basepad::figures::leafNames(*treeView_->tree());
        std::vector<std::string> names = model_.nameList;
        std::sort(leaves.begin(), leaves.end());
        std::sort(names.begin(), names.end());
        fits = leaves == names;
    }
    // Beside rows in another order the tree stands apart until the rows are sorted by it.
    const bool linedUp = fits && basepad::figures::leafNames(*treeView_->tree()) == model_.nameList;
    treeView_->setLinedUp(!fits || linedUp);
    treePanel_->setFrameShape(linedUp ? QFrame::NoFrame : QFrame::StyledPanel);
    treePanel_->setVerticalScrollBarPolicy(linedUp ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    treePanel_->setHorizontalScrollBarPolicy(linedUp ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    treeView_->setVisible(fits);
    treePanel_->setVisible(fits);
    actions_.exportTree->setEnabled(fits);
    actions_.sortByTree->setEnabled(fits && !linedUp);
}

void AlignmentWindow::setAlignEnabled(bool enabled) {
    alignEnabled_ = enabled;
    updateActions();
}

void AlignmentWindow::updateActions() {
    // While a run owns the engine nothing else may load into it or start another run.
    actions_.importSequences->setEnabled(!running_);
    actions_.openAlignedFile->setEnabled(!running_);
    actions_.runAlignment->setEnabled(alignEnabled_ && !running_);
    fastMode_->setEnabled(!running_);
    accurateMode_->setEnabled(!running_);
}

void AlignmentWindow::loadImportedIntoEngine() {
    const std::string temp = workFilePath("_temp");
    const std::string text = basepad::alignedFileText(model_.rows());
    const bool written = !temp.empty() && basepad::writeFileAtomically(temp, text);
    if (!written)
        showMessage(this, QStringLiteral("Error"), QStringLiteral("Cannot open the file"));
    // The file holds exactly these bytes, so they are loaded as they are; a file that could not be
    // written is still looked for, so that the engine names it as before.
    const basepad::align::LoadResult load =
        written ? host_->engine.loadSequences(text, false) : host_->engine.loadSequenceFile(temp, false);
    if (!load.loaded())
        showMessage(this, QStringLiteral("Error"), QStringLiteral("File not loaded"));
}

void AlignmentWindow::showEngineRows(bool indexOrder) {
    model_.setRows(indexOrder ? basepad::rowsInIndexOrder(host_->engine) : basepad::rowsAfterRun(host_->engine));
    refresh();
}

void AlignmentWindow::importSequences() {
    if (running_)
        return;
    model_.fileList.clear();
    model_.nameList.clear();
    model_.seqTexts.clear();
    if (chooseFiles(model_.fileList)) {
        if (model_.fileList.empty()) {
            refresh();
            showMessage(this, QStringLiteral("Sequence files"), QStringLiteral("Please enter sequence"), Buttons::Ok,
                        Icon::Exclamation);
            return;
        }
        for (const std::string &path : model_.fileList) {
            std::string text;
            if (!basepad::readSequenceText(path, text))
                showMessage(this, QStringLiteral("Error"), QStringLiteral("Cannot open the file"));
            model_.addImported(path, text);
        }
    }
    refresh();
    loadImportedIntoEngine();
    setAlignEnabled(true);
    markSaved(); // the sequences are in their files
    history_->clear();
}

void AlignmentWindow::openAlignedFile(const QString &path) {
    if (running_)
        return;
    if (!path.isEmpty()) {
        const QString status = statusText();
        if (!host_->engine.loadSequenceFile(path.toStdString(), false).loaded()) {
            // The failed file's format is no word about the rows still shown.
            setStatusText(status);
            showMessage(this, QStringLiteral("Error"), QStringLiteral("File not loaded"));
            return;
        }
    }
    showEngineRows(true);
    setAlignEnabled(true);
    if (!path.isEmpty())
        markSaved();
    history_->clear();
}

void AlignmentWindow::chooseAlignedFile() {
    if (running_)
        return;
    openAlignedFile(basepad::ui::dialogs().openFile(this, QString(), QString()));
}

void AlignmentWindow::saveAs() {
    const QString path = basepad::ui::dialogs().saveFile(this, QString(), QString());
    if (path.isEmpty())
        return;
    if (basepad::writeAlignedFile(path.toStdString(), model_.rows()))
        markSaved();
    else
        showMessage(this, QStringLiteral("Error"), QStringLiteral("Cannot open the file"));
}

void AlignmentWindow::printRows(bool shaded) {
    if (!basepad::ui::editPrintSetup(this))
        return;
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    basepad::ui::printFromWindow(this, basepad::alignmentPrintJob(model_.nameList, model_.seqTexts, shaded, date.toStdString()));
}

void AlignmentWindow::printShaded() { printRows(true); }

void AlignmentWindow::print() { printRows(false); }

void AlignmentWindow::closeWindow() {
    basepad::ui::closeChildWindow(this);
}

void AlignmentWindow::insertSequence() {
    const QString path = basepad::ui::dialogs().openFile(this, QString(), QString());
    if (path.isEmpty()) {
        undoAlignment(); // chosen or not, the gaps go
        return;
    }
    std::string text;
    if (!basepad::readSequenceText(path.toStdString(), text))
        showMessage(this, QStringLiteral("Error"), QStringLiteral("Cannot open the file"));
    editRows(trUi("插入一序列"), [&] {
        model_.insertSequence(path.toStdString(), text);
        refresh();
        setAlignEnabled(true);
    });
}

void AlignmentWindow::deleteSequence() {
    editRows(trUi("删除一序列"), [this] {
        model_.deleteSequence(alignmentList_->selectedLine());
        refresh();
    });
}

void AlignmentWindow::toggleBlockMode() {
    model_.blockMode = !model_.blockMode;
    refresh();
}

void AlignmentWindow::insertOneSpace() {
    editRows(trUi("插入一空格"), [this] {
        model_.insertOneSpace();
        refresh();
    });
}

void AlignmentWindow::deleteSelectedSpaces() {
    editRows(trUi("删除选中的空格"), [this] {
        model_.deleteSelectedSpaces();
        refresh();
    });
}

void AlignmentWindow::undoAlignment() {
    editRows(trUi("去除空格"), [this] {
        // The tree goes with the alignment it guided.
        treeView_->setNewick({});
        model_.undoAlignment();
        refresh();
        setAlignEnabled(true);
    });
}

void AlignmentWindow::runAlignment() {
    if (running_ || !alignEnabled_)
        return;
    basepad::align::AlignOptions options;
    options.mode = fastMode_->isChecked()       ? basepad::align::AlignMode::fast
                   : accurateMode_->isChecked() ? basepad::align::AlignMode::accurate
                                                : basepad::align::AlignMode::standard;
    running_ = true;
    updateActions();
    progress_->show();
    if (!runWatcher_) {
        runWatcher_ = new QFutureWatcher<basepad::AlignedRows>(this);
        connect(runWatcher_, &QFutureWatcherBase::finished, this, [this] {
            if (!runWatcher_->isCanceled())
                finishRun(runWatcher_->result());
        });
    }
    std::shared_ptr<EngineHost> host = host_;
    runWatcher_->setFuture(QtConcurrent::run(runPool(), [host, options](QPromise<basepad::AlignedRows> &promise) {
        host->messages.run = &promise;
        // The tree panel and the tree export read the guide tree from the work file.
        basepad::align::align(host->engine, options, "_tmp");
        promise.addResult(basepad::rowsAfterRun(host->engine));
        host->messages.run = nullptr;
    }));
}

void AlignmentWindow::finishRun(basepad::AlignedRows rows) {
    running_ = false;
    progress_->hide();
    model_.setRows(std::move(rows));
    refresh();
    alignEnabled_ = false;
    updateActions();
    history_->clear();
    showGuideTree();
    emit runFinished();
}

void AlignmentWindow::showGuideTree() {
    std::ifstream in(workFilePath("_tmp"), std::ios::binary);
    std::string text;
    if (in)
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const bool wasShown = treePanel_->isVisibleTo(this);
    treeView_->setNewick(text);
    updateGuideTree();
    if (treePanel_->isVisibleTo(this) && !wasShown) {
        QList<int> sizes = splitter_->sizes();
        sizes[0] = treeView_->sizeHint().width() + treePanel_->verticalScrollBar()->sizeHint().width();
        splitter_->setSizes(sizes);
    }
}

namespace {

// Save dialogs of the exports: the pipe filters of the windows' dialogs.
const QString kFigureFilter = QStringLiteral("SVG|*.svg|PDF|*.pdf|PNG|*.png");

} // namespace

void AlignmentWindow::saveInFormat() {
    const QString path = basepad::ui::dialogs().saveFile(
        this,
        QStringLiteral("Aligned FASTA|*.fasta;*.fa|Clustal|*.aln|MSF|*.msf|PHYLIP|*.phy|Stockholm|*.sto|"
                       "Aligned-sequence file|*.*"),
        QStringLiteral("fasta"));
    if (path.isEmpty())
        return;
    // The format follows the name's extension; any other name gets the window's own file.
    const auto format = basepad::alignmentFormatOfPath(path.toStdString());
    if (!basepad::formatHoldsRows(model_.rows(), format.value_or(basepad::AlignmentFormat::aligned))) {
        showMessage(this, QStringLiteral("Error"), QString::fromLatin1(basepad::kNoColumnsToWrite));
        return;
    }
    if (basepad::writeAlignment(path.toStdString(), model_.rows(), format.value_or(basepad::AlignmentFormat::aligned)))
        markSaved();
    else
        showMessage(this, QStringLiteral("Error"), QStringLiteral("Cannot write the file"));
}

void AlignmentWindow::exportFigure() {
    const QString path = basepad::ui::dialogs().saveFile(this, kFigureFilter, QStringLiteral("svg"));
    if (path.isEmpty())
        return;
    const std::optional<int> width = chooseBlockWidth();
    if (!width)
        return;
    basepad::figures::AlignmentFigureOptions options;
    options.blockWidth = *width;
    options.colourBlocks = model_.blockMode;
    if (!basepad::ui::exportFigure(basepad::figures::alignmentFigure(model_.nameList, model_.seqTexts, options), path))
        showMessage(this, QStringLiteral("Error"), QStringLiteral("Cannot write the file"));
}

void AlignmentWindow::exportTree() {
    if (!actions_.exportTree->isEnabled())
        return;
    const QString path = basepad::ui::dialogs().saveFile(
        this, QStringLiteral("Newick|*.nwk;*.dnd;*.tree|") + kFigureFilter, QStringLiteral("nwk"));
    if (path.isEmpty())
        return;
    // A drawing for the figure extensions, else the tree's text as the run wrote it.
    bool written = false;
    if (basepad::figures::figureFormatOf(path.toStdString()) != basepad::figures::FigureFormat::Unknown) {
        written = basepad::ui::exportFigure(basepad::figures::treeFigure(*treeView_->tree()), path);
    } else {
        written = basepad::writeFileAtomically(path.toStdString(), treeView_->newick());
    }
    if (!written)
        showMessage(this, QStringLiteral("Error"), QStringLiteral("Cannot write the file"));
}

void AlignmentWindow::sortByTree() {
    if (!actions_.sortByTree->isEnabled())
        return;
    const std::vector<std::string> leaves = basepad::figures::leafNames(*treeView_->tree());
    editRows(trUi("按树排序"), [&] {
        // Rows of the same name keep their order among themselves.
        std::vector<bool> taken(model_.nameList.size(), false);
        std::vector<std::string> names, texts;
        int selected = model_.selRow;
        for (const std::string &leaf : leaves) {
            for (std::size_t i = 0; i < model_.nameList.size(); ++i) {
                if (!taken[i] && model_.nameList[i] == leaf) {
                    taken[i] = true;
                    if (static_cast<int>(i) == model_.selRow) // the selection moves with its row
                        selected = static_cast<int>(names.size());
                    names.push_back(model_.nameList[i]);
                    texts.push_back(model_.seqTexts[i]);
                    break;
                }
            }
        }
        model_.nameList = std::move(names);
        model_.seqTexts = std::move(texts);
        model_.selRow = selected;
        refresh();
    });
}

AlignmentWindow *openAlignmentWindow(QWidget &owner, WindowHost *host) {
    auto *form = new AlignmentWindow;
    QWidget *frameChild = form;
    if (host) {
        // 718 x 425 is the window's outer size, frame included.
        frameChild = host->addChildWindow(form, QSize(718, 425), false, ChildSize::outer);
    } else {
        form->show();
    }
    // The window that opened it owns it: when that window goes, so does the alignment window, whose
    // question the owner asks before it closes.
    QObject::connect(&owner, &QObject::destroyed, frameChild, [frameChild] { frameChild->close(); });
    if (auto *document = qobject_cast<SequenceWindow *>(&owner))
        document->addDependentWindow(form);
    return form;
}

} // namespace basepad::ui
