#include "ui/documents/SequenceWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

#include "core/documents/SequenceFile.h"
#include "core/documents/SequenceRecords.h"
#include "core/util/SafeFile.h"
#include "ui/common/ChildWindows.h"
#include "ui/common/HistoryActions.h"
#include "ui/common/Printing.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/CellGrid.h"
#include "ui/documents/GutterView.h"
#include "ui/documents/RulerView.h"
#include "ui/documents/SequenceEditor.h"
#include "ui/documents/ToolIcons.h"

#include "ui/documents/WindowHost.h" // the frame opens protein records in a protein window

namespace basepad::ui {

namespace {

/// What differs between the two kinds of window besides their menus: tool-bar hints, file
/// dialog filters (%1 for the native file name) and extensions, and the captions of the status panel.
struct KindTexts {
    const char *toolHints[10];
    const char *openFilter, *openExtension, *saveFilter, *saveExtension;
    const char *lengthCaption, *lengthUnit, *fromCaption;
};

// One row per kind reads better than one field per line.
// clang-format off
const KindTexts kDnaTexts = {
    {"新建", "打开", "保存为", "打印", "退出", "撤销", "剪切", "复制", "粘贴", "关于"},
    "%1|*.dna|GenBank|*.gb;*.gbk;*.genbank;*.gp|FASTA|*.fa;*.fasta;*.fna;*.faa;*.fas|EMBL|*.embl|"
    "All Sequence Files|*.dna;*.pro;*.gb;*.gbk;*.genbank;*.gp;*.fa;*.fasta;*.fna;*.faa;*.fas;*.embl;*.seq;*.txt|"
    "All Files|*.*", "dna", "%1 Files|*.dna|Text Files|*.TXT|DNAStar|*.seq", "dna",
    "DNA长度", "bp", "选择从"};
const KindTexts kProteinTexts = {
    {"新建", "Open", "保存为", "打印", "退出", "撤销", "剪切", "复制", "粘贴", "关于"},
    "%1|*.pro|GenBank|*.gb;*.gbk;*.genbank;*.gp|FASTA|*.fa;*.fasta;*.fna;*.faa;*.fas|EMBL|*.embl|"
    "All Sequence Files|*.dna;*.pro;*.gb;*.gbk;*.genbank;*.gp;*.fa;*.fasta;*.fna;*.faa;*.fas;*.embl;*.seq;*.txt|"
    "All Files|*.*", ".pro", "%1 Files|*.pro|Text Files|*.TXT", "pro",
    "蛋白质长度", "AA", "选择 从"};
// clang-format on

const KindTexts &textsFor(SeqKind kind) { return kind == SeqKind::Dna ? kDnaTexts : kProteinTexts; }

QString fromBytes(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

/// Widens a number label, where its font needs it, to hold a seven-digit position (a 9,999,999-base
/// text); the given width is kept as the least.
void fitSevenDigits(QLabel *l, int width) {
    const int digits = l->fontMetrics().horizontalAdvance(QStringLiteral("9999999"));
    l->setFixedWidth(std::max(width, digits + 2 * l->frameWidth() + 2 * l->margin() + 6));
}

QLabel *fixedLabel(QWidget *parent, const QString &name, int width) {
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    fitSevenDigits(l, width);
    return l;
}

} // namespace

SequenceWindow::SequenceWindow(basepad::SeqKind kind, WindowHost *host, QWidget *parent)
    : QWidget(parent), host_(host) {
    doc_.kind = kind;
    setAttribute(Qt::WA_DeleteOnClose);
}

SequenceWindow::~SequenceWindow() {
    // The history is cleared as the editor goes, after this window's parts have gone.
    if (editor_)
        disconnect(editor_->history(), nullptr, this, nullptr);
}

void SequenceWindow::buildLayout() {
    const KindTexts &texts = textsFor(doc_.kind);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Tool bar: ten buttons in three groups, then the description field at x 280.
    auto *toolBar = new QWidget(this);
    toolBar->setFixedHeight(33);
    const ToolIcon icons[] = {ToolIcon::New,  ToolIcon::Open, ToolIcon::SaveAs, ToolIcon::Print, ToolIcon::Exit,
                              ToolIcon::Undo, ToolIcon::Cut,  ToolIcon::Copy,   ToolIcon::Paste, ToolIcon::About};
    int x = 4;
    for (int i = 0; i < 10; ++i) {
        if (i == 5 || i == 9)
            x += 8;
        auto *b = new QToolButton(toolBar);
        b->setAutoRaise(true);
        b->setIcon(toolIcon(icons[i]));
        b->setIconSize(QSize(20, 20));
        b->setGeometry(x, 4, 25, 25);
        b->setToolTip(trUi(texts.toolHints[i]));
        b->setFocusPolicy(Qt::NoFocus);
        toolButtons_.push_back(b);
        x += 25;
    }
    headerEdit_ = new QLineEdit(toolBar);
    headerEdit_->setObjectName(QStringLiteral("header"));
    headerEdit_->setGeometry(280, 5, 329, 23);
    // What the user types into the header line is the document's header.
    connect(headerEdit_, &QLineEdit::textEdited, this, [this](const QString &h) { doc_.header = h.toStdString(); });
    outer->addWidget(toolBar);

    // Status panel: the length and the selection labels.
    auto *panel = new QWidget(this);
    panel->setFixedHeight(33);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    auto *lengthCaption = new QLabel(trUi(texts.lengthCaption), panel);
    QFont bold = lengthCaption->font();
    bold.setBold(true);
    lengthCaption->setFont(bold);
    row->addWidget(lengthCaption);
    lengthLabel_ = fixedLabel(panel, QStringLiteral("LengthLabel"), 73);
    lengthLabel_->setFont(bold);
    fitSevenDigits(lengthLabel_, 73);
    lengthLabel_->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(lengthLabel_);
    row->addWidget(new QLabel(QString::fromUtf8(texts.lengthUnit), panel));
    row->addSpacing(12);
    row->addWidget(new QLabel(trUi(texts.fromCaption), panel));
    fromLabel_ = fixedLabel(panel, QStringLiteral("FromLabel"), 49);
    row->addWidget(fromLabel_);
    row->addWidget(new QLabel(trUi("到"), panel));
    toLabel_ = fixedLabel(panel, QStringLiteral("ToLabel"), 49);
    row->addWidget(toLabel_);
    row->addWidget(new QLabel(trUi("长度"), panel));
    selLengthLabel_ = fixedLabel(panel, QStringLiteral("SelLengthLabel"), 65);
    row->addWidget(selLengthLabel_);
    row->addStretch(1);
    outer->addWidget(panel);

    ruler_ = new RulerView(this);
    ruler_->setObjectName(QStringLiteral("ruler"));
    outer->addWidget(ruler_);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    gutter_ = new GutterView(this);
    gutter_->setObjectName(QStringLiteral("gutter"));
    editor_ = new SequenceEditor(doc_.buffer, this);
    editor_->setObjectName(QStringLiteral("sequenceEditor"));
    body->addWidget(gutter_);
    body->addWidget(editor_, 1);
    outer->addLayout(body, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setFixedHeight(23);
    statusBar_->setSizeGripEnabled(false);
    outer->addWidget(statusBar_);

    editor_->acceptsTypedChar = [this](char c) { return basepad::acceptsTypedChar(doc_.kind, c); };
    editor_->pasteHandler = [this](const std::string &clip) { pasteText(clip); };
    connect(editor_, &SequenceEditor::textChanged, this, &SequenceWindow::onTextChanged);
    connect(editor_, &SequenceEditor::viewChanged, this, &SequenceWindow::onViewChanged);
    // Whichever way the history moves (menu, keys, tool bar, the text's own menu), the flag and
    // the panels follow; the signal comes once the step is made.
    connect(editor_->history(), &QUndoStack::indexChanged, this, &SequenceWindow::afterHistoryStep);
    connect(editor_, &SequenceEditor::keyReleased, this, [this] {
        updateSelectionLabels();
        updateGutter();
    });
    connect(editor_, &SequenceEditor::mousePressed, this, [this](QPoint) { mouseDown(); });
    connect(editor_, &SequenceEditor::mouseMoved, this, [this](QPoint) {
        // The labels follow the selection the drag makes, row by row.
        if (mouseSelecting_)
            updateSelectionLabels();
    });
    connect(editor_, &SequenceEditor::mouseReleased, this, [this](QPoint) {
        mouseSelecting_ = false;
        updateSelectionLabels();
        updateGutter();
    });
    setFocusProxy(editor_);
}

void SequenceWindow::finishSetup() {
    updateRuler();
    charsPerRow_ = kInitialCharsPerRow;
    visibleRows_ = kInitialVisibleRows;
    lastFirstRow_ = lastRowCount_ = 0;
    updateGutter();
    updateSelectionLabels();
    lengthLabel_->setText(QStringLiteral("0"));
}

void SequenceWindow::connectCommonToolButtons() {
    connect(toolButton(0), &QToolButton::clicked, this, [this] { newWindowOfSameKind(); });
    connect(toolButton(1), &QToolButton::clicked, this, [this] { openFile(); });
    connect(toolButton(2), &QToolButton::clicked, this, [this] { saveAs(); });
    connect(toolButton(4), &QToolButton::clicked, this, [this] { exitProgram(); });
    connect(toolButton(5), &QToolButton::clicked, this, [this] { undo(); });
    connect(toolButton(6), &QToolButton::clicked, this, [this] { cut(); });
    connect(toolButton(7), &QToolButton::clicked, this, [this] { copy(); });
    connect(toolButton(8), &QToolButton::clicked, this, [this] { paste(); });
    // "打印" has no command of its own; disabled, it does not pose as one.
    toolButton(3)->setEnabled(false);
}

QMenu *SequenceWindow::addMenu(const QString &title) {
    auto *menu = new QMenu(title, this);
    menuBarActions_.append(menu->menuAction());
    return menu;
}

void SequenceWindow::addHistoryItems(QMenu *menu, SequenceWindowActions &actions) {
    const HistoryActions history = addHistoryActions(*editor_->history(), *this, *menu);
    actions.undo = actions.undoStep = history.undo;
    actions.redoStep = history.redo;
}

QAction *SequenceWindow::addItem(QMenu *menu, const QString &caption) {
    auto *a = new QAction(caption, this);
    a->setEnabled(false);
    if (menu)
        menu->addAction(a);
    return a;
}

QAction *SequenceWindow::addEnabledItem(QMenu *menu, const QString &caption, const QKeySequence &shortcut) {
    QAction *a = addItem(menu, caption);
    a->setEnabled(true);
    if (!shortcut.isEmpty())
        addShortcut(a, shortcut);
    return a;
}

void SequenceWindow::addShortcut(QAction *a, const QKeySequence &shortcut) {
    a->setShortcut(shortcut);
    // Several windows carry the same short cuts: each answers only while it has the focus.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
}

QAction *SequenceWindow::addBarCommand(const QString &caption) {
    QAction *a = addItem(nullptr, caption);
    menuBarActions_.append(a);
    return a;
}

const std::string &SequenceWindow::text() const { return editor_->text(); }

void SequenceWindow::setText(const std::string &text, const QString &step) { editor_->setText(text, step); }

void SequenceWindow::setFilteredText(const std::string &text) {
    editor_->setText(filterToAlphabet(doc_.kind, text.empty() ? editor_->text() : text));
}

basepad::Selection SequenceWindow::selection() const { return editor_->selection(); }

void SequenceWindow::setSelection(basepad::Selection sel) { editor_->setSelection(sel); }

std::string SequenceWindow::selectedText() const { return editor_->selectedText(); }

std::string SequenceWindow::selectionOrAll() const {
    std::string selected = selectedText();
    return selected.empty() ? text() : selected;
}

void SequenceWindow::replaceSelection(const std::string &text, const QString &step) {
    editor_->replaceSelection(text, step);
}

void SequenceWindow::scrollToCaret() { editor_->scrollToCaret(); }

void SequenceWindow::updateSelectionLabels() {
    const SelectionLabels l = selectionLabels(editor_->selection());
    fromLabel_->setText(QString::number(l.from));
    toLabel_->setText(QString::number(l.to));
    selLengthLabel_->setText(QString::number(l.length));
}

void SequenceWindow::updateGutter() {
    const std::size_t f = editor_->firstVisibleRow();
    const std::size_t c = displayRowCount(editor_->text().size(), charsPerRow_);
    // An unchanged view is not redrawn; a new row width or height is a change too.
    if (f == lastFirstRow_ && c == lastRowCount_ && c >= f && charsPerRow_ == lastCharsPerRow_ &&
        visibleRows_ == lastVisibleRows_)
        return;
    gutter_->setNumbers(gutterNumbers(f, c, visibleRows_, charsPerRow_));
    lastFirstRow_ = f;
    lastRowCount_ = c;
    lastCharsPerRow_ = charsPerRow_;
    lastVisibleRows_ = visibleRows_;
}

void SequenceWindow::updateRuler() { ruler_->setRuler(rulerText(editor_->viewport()->width() / kCellWidth)); }

void SequenceWindow::onTextChanged() {
    updateGutter();
    lengthLabel_->setText(QString::number(editor_->text().size()));
    setModified(true);
}

void SequenceWindow::onViewChanged() {
    charsPerRow_ = editor_->charsPerRow();
    visibleRows_ = editor_->visibleRows();
    updateGutter();
    updateRuler();
}

void SequenceWindow::mouseDown() {
    mouseSelecting_ = true;
    updateSelectionLabels();
}

QString SequenceWindow::header() const { return QString::fromStdString(doc_.header); }

void SequenceWindow::setHeader(const QString &header) {
    doc_.header = header.toStdString();
    headerEdit_->setText(header);
    headerEdit_->setCursorPosition(0);
}

void SequenceWindow::setFileName(const QString &name) {
    doc_.fileName = name.toStdString();
    updateTitle();
}

void SequenceWindow::updateTitle() {
    QString title = fromBytes(doc_.title());
    if (recordIndex_ > 0 && recordIndex_ < recordNames_.size())
        title += QStringLiteral(" [%1: %2]").arg(recordIndex_ + 1).arg(fromBytes(recordNames_[recordIndex_]));
    setWindowTitle(title);
}

void SequenceWindow::setModified(bool modified) {
    doc_.modified = modified;
    if (!modified)
        editor_->history()->setClean();
}

bool SequenceWindow::readFile(const QString &path, std::size_t record) {
    std::vector<SequenceRecord> records;
    ReadStatus status = readSequenceRecords(path.toStdString(), doc_.kind, records);
    if (status == ReadStatus::Ok && record >= records.size())
        status = ReadStatus::NoSuchRecord;
    if (status != ReadStatus::Ok) {
        showMessage(this, QStringLiteral("Error"),
                    status == ReadStatus::NotSequence ? QString::fromLatin1(kNotSequenceFile)
                                                      : QString::fromStdString(cannotOpenMessage(path.toStdString())));
        return false;
    }
    // A record without bases (a contig master, a report) holds nothing a window could show.
    if (records[record].lacksSequence()) {
        showMessage(this, QStringLiteral("Error"), QString::fromStdString(noSequenceMessage(record)));
        return false;
    }
    SequenceRecord &r = records[record];
    if (doc_.kind == SeqKind::Dna && r.kind == SeqKind::Protein && host_) {
        // A record that says it is a protein is never shown as bases: it goes to a protein window.
        host_->openInProteinWindow(path, record);
        return true;
    }
    // Only a file this program wrote may be saved over: anything else would lose its header.
    const std::string nativeStart = std::string("Created by ") + kNativeName + ", Date: ";
    foreignFile_ = records.size() > 1 || r.header.compare(0, nativeStart.size(), nativeStart) != 0;
    setFileName(path);
    setHeader(fromBytes(r.header));
    // Already filtered by the reader; a file read starts a new history, with nothing to undo.
    editor_->startText(r.sequence);
    editor_->setFocus();
    setModified(false);
    recordNames_.clear();
    recordSummaries_.clear();
    heldRecords_.clear();
    for (const auto &each : records) {
        recordNames_.push_back(each.name);
        recordSummaries_.push_back({each.sequence.size(), each.description});
    }
    recordIndex_ = record;
    updateTitle();
    if (actions().otherRecords)
        actions().otherRecords->setEnabled(records.size() > 1);
    recordRead(r);
    return true;
}

SequenceWindow *SequenceWindow::openRecord(std::size_t index) {
    if (!heldRecords_.empty()) {
        if (index < heldRecords_.size())
            showHeldRecord(index);
        return this;
    }
    SequenceWindow *w = newWindowOfSameKind();
    if (w && !w->readFile(fileName(), index)) {
        closeChildWindow(w);
        return nullptr;
    }
    return w;
}

void SequenceWindow::holdRecords(std::vector<SequenceRecord> records) {
    heldRecords_ = std::move(records);
    recordNames_.clear();
    recordSummaries_.clear();
    for (const auto &each : heldRecords_) {
        recordNames_.push_back(each.name);
        recordSummaries_.push_back({each.sequence.size(), each.description});
    }
    if (actions().otherRecords)
        actions().otherRecords->setEnabled(heldRecords_.size() > 1);
    if (heldRecords_.empty())
        return;
    recordIndex_ = 0;
    setHeader(fromBytes(heldRecords_.front().header));
    editor_->startText(heldRecords_.front().sequence);
    // Records without a file are unsaved work: no walk through the history makes them saved.
    doc_.modified = true;
    editor_->history()->resetClean();
    updateTitle();
}

void SequenceWindow::showHeldRecord(std::size_t index) {
    // The record shown keeps what was done to it while it was shown.
    SequenceRecord &shown = heldRecords_[recordIndex_];
    shown.sequence = text();
    shown.header = doc_.header;
    recordSummaries_[recordIndex_].length = shown.sequence.size();
    recordIndex_ = index;
    const bool modified = doc_.modified;
    setHeader(fromBytes(heldRecords_[index].header));
    editor_->startText(heldRecords_[index].sequence);
    if (modified) { // what the other records hold is still unsaved
        doc_.modified = true;
        editor_->history()->resetClean();
    }
    updateTitle();
}

bool SequenceWindow::writeFile(const QString &path) {
    if (!writeSequenceFile(path.toStdString(), doc_.kind, editor_->text())) {
        showMessage(this, QStringLiteral("Error"), QString::fromLatin1(saveFailureMessage()));
        return false;
    }
    return true;
}

bool opensAsProtein(QWidget *parent, const QString &path) {
    SequenceRecord first;
    if (readFirstRecord(path.toStdString(), SeqKind::Dna, first) != ReadStatus::Ok)
        return false; // the DNA window's own read shows why
    if (first.kind == SeqKind::Protein)
        return true;
    return first.proteinLetters &&
           showMessage(parent, QStringLiteral("Confimation"), QString::fromLatin1(kLooksLikeProtein), Buttons::YesNo,
                       Icon::Question) == Answer::Yes;
}

void SequenceWindow::openFile() {
    const QString path = dialogs().openFile(this, withNativeName(textsFor(doc_.kind).openFilter),
                                            QString::fromUtf8(textsFor(doc_.kind).openExtension));
    if (path.isEmpty())
        return;
    if (doc_.kind == SeqKind::Dna && host_ && opensAsProtein(this, path)) {
        host_->openInProteinWindow(path, 0);
        return;
    }
    SequenceWindow *target = text().empty() ? this : newWindowOfSameKind();
    if (target)
        target->readFile(path);
}

void SequenceWindow::save() {
    if (doc_.isUntitled() || foreignFile_) {
        saveAs();
        return;
    }
    // A failed write keeps the flag: the unsaved work must still be asked about on closing.
    if (writeFile(fileName()))
        setModified(false);
}

void SequenceWindow::saveAs() {
    const KindTexts &texts = textsFor(doc_.kind);
    // A foreign file is offered under its own name with the native extension, beside it.
    QString proposed;
    if (foreignFile_ && !doc_.isUntitled()) {
        const QFileInfo info(fileName());
        proposed = info.dir().filePath(info.completeBaseName() + QLatin1Char('.') +
                                       QString::fromUtf8(texts.saveExtension));
    }
    const QString path = dialogs().saveFile(this, withNativeName(texts.saveFilter),
                                            QString::fromUtf8(texts.saveExtension), proposed);
    if (path.isEmpty())
        return;
    // Only a written file becomes the window's file; a failure keeps the old name and title.
    if (writeFile(path)) {
        // The native file holds the record shown, as its only one.
        if (heldRecords_.empty()) {
            recordIndex_ = 0;
            recordNames_.clear();
            recordSummaries_.clear();
            if (actions().otherRecords)
                actions().otherRecords->setEnabled(false);
        }
        setFileName(path);
        setModified(false);
        foreignFile_ = false;
    }
}

bool SequenceWindow::maybeSave() {
    if (!doc_.modified)
        return true;
    switch (askSaveChanges(this)) {
    case Answer::Yes:
        save();
        return !doc_.modified; // a cancelled or failed save keeps the window open
    case Answer::No: return true;
    default: return false;
    }
}

void SequenceWindow::addDependentWindow(QWidget *w) { dependents_.append(w); }

void SequenceWindow::closeEvent(QCloseEvent *e) {
    if (closeConfirmed_) {
        e->accept();
        return;
    }
    if (!maybeSave()) {
        e->ignore();
        return;
    }
    // The windows that go with this one ask first; they are not asked again as they close.
    QList<AsksBeforeClosing *> asked;
    for (const QPointer<QWidget> &w : std::as_const(dependents_)) {
        auto *d = dynamic_cast<AsksBeforeClosing *>(w.data());
        if (!d)
            continue;
        if (!d->maybeSave()) {
            e->ignore();
            return;
        }
        asked.append(d);
    }
    for (AsksBeforeClosing *d : asked)
        d->setCloseConfirmed();
    e->accept();
}

void SequenceWindow::closeWindow() {
    basepad::ui::closeChildWindow(this);
}

void SequenceWindow::exitProgram() {
    // The top-level window is the frame: its close asks every window, as Exit does.
    window()->close();
}

void SequenceWindow::printSetup() { editPrintSetup(this); }

void SequenceWindow::undo() { editor_->undo(); }

void SequenceWindow::afterHistoryStep() {
    // Every text change sets the flag; walking the history back to the saved text clears it.
    setModified(!editor_->history()->isClean());
    updateGutter();
    lengthLabel_->setText(QString::number(text().size()));
}

void SequenceWindow::cut() { editor_->cut(); }

void SequenceWindow::copy() { editor_->copy(); }

void SequenceWindow::paste() { editor_->paste(); }

void SequenceWindow::pasteText(const std::string &clip) {
    // The pasted text goes through the alphabet filter and replaces the selection as one change
    // (one undo step); the caret stands after it, in view, where the user goes on.
    const std::string kept = filterToAlphabet(doc_.kind, clip);
    if (clip.empty() || (kept.empty() && editor_->selection().length == 0))
        return;
    editor_->replaceSelection(kept, trUi("粘贴"));
    editor_->scrollToCaret();
    updateSelectionLabels();
}

} // namespace basepad::ui
