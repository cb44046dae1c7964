#include "ui/documents/SequenceWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/common/ChildWindows.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/SequenceEditor.h"
#include "core/documents/SequenceDocument.h"
#include "core/documents/SequenceFile.h"
#include "ui/documents/ToolIcons.h"

namespace basepad::ui {

/// The position gutter: beside each visible row, the position of the row's first character.
class GutterView : public QWidget {
public:
    explicit GutterView(QWidget *parent) : QWidget(parent) {
        setFixedWidth(8 * kCellWidth);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setNumbers(std::vector<long long> numbers) {
        numbers_ = std::move(numbers);
        update();
    }
    const std::vector<long long> &numbers() const { return numbers_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setFont(cellFont());
        p.setPen(Qt::black);
        for (std::size_t i = 0; i < numbers_.size(); ++i) {
            const std::string n = std::to_string(numbers_[i]);
            const int x = (width() - static_cast<int>(n.size()) * kCellWidth) / 2;
            drawCells(p, std::max(0, x), static_cast<int>(i) * kCellHeight, n);
        }
    }

private:
    std::vector<long long> numbers_;
};

/// The yellow column ruler above the gutter and the text.
class RulerView : public QWidget {
public:
    explicit RulerView(QWidget *parent) : QWidget(parent) {
        setFixedHeight(kCellHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setRuler(std::string text) {
        text_ = std::move(text);
        update();
    }
    const std::string &ruler() const { return text_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::yellow);
        p.setFont(cellFont());
        p.setPen(Qt::black);
        const std::size_t fits = static_cast<std::size_t>(width() / kCellWidth + 1);
        drawCells(p, 0, 0, std::string_view(text_).substr(0, fits));
    }

private:
    std::string text_;
};

namespace {

QString fromBytes(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel *fixedLabel(QWidget *parent, const QString &name, int width) {
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(name);
    l->setFixedWidth(width);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

SequenceWindow::SequenceWindow(basepad::SeqKind kind, WindowHost *host, QWidget *parent)
    : QWidget(parent), kind_(kind), host_(host) {
    setAttribute(Qt::WA_DeleteOnClose);
}

SequenceWindow::~SequenceWindow() = default;

void SequenceWindow::buildLayout(const QStringList &toolHints) {
    const bool dna = kind_ == SeqKind::Dna;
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
        b->setToolTip(toolHints.value(i));
        b->setFocusPolicy(Qt::NoFocus);
        toolButtons_.push_back(b);
        x += 25;
    }
    edit1_ = new QLineEdit(toolBar);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(280, 5, 329, 23);
    outer->addWidget(toolBar);

    // Status panel: the length and the selection labels.
    auto *panel = new QWidget(this);
    panel->setFixedHeight(33);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    auto *lengthCaption = new QLabel(dna ? QStringLiteral("DNA长度") : QStringLiteral("蛋白质长度"), panel);
    QFont bold = lengthCaption->font();
    bold.setBold(true);
    lengthCaption->setFont(bold);
    row->addWidget(lengthCaption);
    lengthLabel_ = fixedLabel(panel, QStringLiteral("LengthLabel"), 73);
    lengthLabel_->setFont(bold);
    lengthLabel_->setStyleSheet(QStringLiteral("color: red;"));
    row->addWidget(lengthLabel_);
    row->addWidget(new QLabel(dna ? QStringLiteral("bp") : QStringLiteral("AA"), panel));
    row->addSpacing(12);
    row->addWidget(new QLabel(dna ? QStringLiteral("选择从") : QStringLiteral("选择 从"), panel));
    fromLabel_ = fixedLabel(panel, QStringLiteral("FromLabel"), 49);
    row->addWidget(fromLabel_);
    row->addWidget(new QLabel(QStringLiteral("到"), panel));
    toLabel_ = fixedLabel(panel, QStringLiteral("ToLabel"), 49);
    row->addWidget(toLabel_);
    row->addWidget(new QLabel(QStringLiteral("长度"), panel));
    selLengthLabel_ = fixedLabel(panel, QStringLiteral("SelLengthLabel"), 65);
    row->addWidget(selLengthLabel_);
    row->addStretch(1);
    outer->addWidget(panel);

    ruler_ = new RulerView(this);
    ruler_->setObjectName(QStringLiteral("Label10"));
    outer->addWidget(ruler_);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    gutter_ = new GutterView(this);
    gutter_->setObjectName(QStringLiteral("Memo1"));
    editor_ = new SequenceEditor(this);
    editor_->setObjectName(QStringLiteral("Memo2"));
    body->addWidget(gutter_);
    body->addWidget(editor_, 1);
    outer->addLayout(body, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setFixedHeight(23);
    statusBar_->setSizeGripEnabled(false);
    outer->addWidget(statusBar_);

    editor_->acceptsTypedChar = [this](char c) { return basepad::acceptsTypedChar(kind_, c); };
    editor_->pasteHandler = [this](const std::string &clip) { pasteText(clip); };
    connect(editor_, &SequenceEditor::textChanged, this, &SequenceWindow::onTextChanged);
    connect(editor_, &SequenceEditor::viewChanged, this, &SequenceWindow::onViewChanged);
    connect(editor_, &SequenceEditor::keyReleased, this, [this] {
        UpdateSelectionStatus();
        UpdateLineNumbers();
    });
    connect(editor_, &SequenceEditor::mousePressed, this, [this](QPoint) { mouseDown(); });
    connect(editor_, &SequenceEditor::mouseMoved, this, [this](QPoint) {
        // The labels follow the selection the drag makes, row by row.
        if (MouseSelecting)
            UpdateSelectionStatus();
    });
    connect(editor_, &SequenceEditor::mouseReleased, this, [this](QPoint) {
        MouseSelecting = false;
        UpdateSelectionStatus();
        UpdateLineNumbers();
    });
    setFocusProxy(editor_);
}

void SequenceWindow::finishSetup() {
    DrawRuler();
    CharsPerRow = kInitialCharsPerRow;
    VisibleRows = kInitialVisibleRows;
    lastFirstRow_ = lastRowCount_ = 0;
    UpdateLineNumbers();
    UpdateSelectionStatus();
    lengthLabel_->setText(QStringLiteral("0"));
}

void SequenceWindow::connectCommonToolButtons() {
    connect(toolButton(0), &QToolButton::clicked, this, [this] { newWindowOfSameKind(); });
    connect(toolButton(1), &QToolButton::clicked, this, [this] { FileOpen(); });
    connect(toolButton(2), &QToolButton::clicked, this, [this] { FileSaveAs(); });
    connect(toolButton(4), &QToolButton::clicked, this, [this] { FileExit(); });
    connect(toolButton(5), &QToolButton::clicked, this, [this] { EditUndo(); });
    connect(toolButton(6), &QToolButton::clicked, this, [this] { EditCut(); });
    connect(toolButton(7), &QToolButton::clicked, this, [this] { EditCopy(); });
    connect(toolButton(8), &QToolButton::clicked, this, [this] { EditPaste(); });
}

QMenu *SequenceWindow::addMenu(const QString &title) {
    auto *menu = new QMenu(title, this);
    menuBarActions_.append(menu->menuAction());
    return menu;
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
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // Several windows carry the same short cuts: each answers only while it has the focus.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    return a;
}

QAction *SequenceWindow::addBarCommand(const QString &caption) {
    QAction *a = addItem(nullptr, caption);
    menuBarActions_.append(a);
    return a;
}

const std::string &SequenceWindow::text() const { return editor_->text(); }

void SequenceWindow::setText(const std::string &text) { editor_->setText(text); }

void SequenceWindow::SetSequenceText(const std::string &text) {
    editor_->setText(filterToAlphabet(kind_, text.empty() ? editor_->text() : text));
}

basepad::Selection SequenceWindow::selection() const { return editor_->selection(); }

void SequenceWindow::setSelection(basepad::Selection sel) { editor_->setSelection(sel); }

std::string SequenceWindow::selectedText() const { return editor_->selectedText(); }

void SequenceWindow::replaceSelection(const std::string &text) { editor_->replaceSelection(text); }

void SequenceWindow::scrollToCaret() { editor_->scrollToCaret(); }

void SequenceWindow::UpdateSelectionStatus() {
    const SelectionLabels l = selectionLabels(editor_->selection());
    fromLabel_->setText(QString::number(l.from));
    toLabel_->setText(QString::number(l.to));
    selLengthLabel_->setText(QString::number(l.length));
}

void SequenceWindow::UpdateLineNumbers() {
    const std::size_t f = editor_->firstVisibleRow();
    const std::size_t c = displayRowCount(editor_->text().size(), CharsPerRow);
    // An unchanged view is not redrawn; a new row width or height is a change too.
    if (f == lastFirstRow_ && c == lastRowCount_ && c >= f && CharsPerRow == lastCharsPerRow_ &&
        VisibleRows == lastVisibleRows_)
        return;
    gutter_->setNumbers(gutterNumbers(f, c, VisibleRows, CharsPerRow));
    lastFirstRow_ = f;
    lastRowCount_ = c;
    lastCharsPerRow_ = CharsPerRow;
    lastVisibleRows_ = VisibleRows;
}

void SequenceWindow::DrawRuler() { ruler_->setRuler(rulerText(editor_->viewport()->width())); }

void SequenceWindow::onTextChanged() {
    UpdateLineNumbers();
    lengthLabel_->setText(QString::number(editor_->text().size()));
    setModified(true);
}

void SequenceWindow::onViewChanged() {
    CharsPerRow = editor_->charsPerRow();
    VisibleRows = editor_->visibleRows();
    UpdateLineNumbers();
    DrawRuler();
}

void SequenceWindow::mouseDown() {
    MouseSelecting = true;
    UpdateSelectionStatus();
}

QString SequenceWindow::header() const { return edit1_->text(); }

void SequenceWindow::setHeader(const QString &header) {
    edit1_->setText(header);
    edit1_->setCursorPosition(0);
}

void SequenceWindow::SetFileName(const QString &name) {
    fileName_ = name;
    setWindowTitle(fromBytes(windowTitleFor(kind_, name.toStdString())));
}

void SequenceWindow::setModified(bool modified) { modified_ = modified; }

bool SequenceWindow::ReadSequenceFile(const QString &path) {
    SequenceFileContent content;
    if (!readSequenceFile(path.toStdString(), kind_, content)) {
        showMessage(this, QStringLiteral("Error"), QString::fromLatin1(kCannotOpenFile));
        return false;
    }
    SetFileName(path);
    setHeader(fromBytes(content.header));
    editor_->setText(content.sequence); // already filtered by the reader
    editor_->setFocus();
    setModified(false);
    return true;
}

bool SequenceWindow::WriteSequenceFile(const QString &path) {
    if (!writeSequenceFile(path.toStdString(), kind_, editor_->text())) {
        showMessage(this, QStringLiteral("Error"), QString::fromLatin1(kCannotWriteFile));
        return false;
    }
    return true;
}

void SequenceWindow::FileOpen() {
    const QString path = dialogs().openFile(this, openFilter(), openExtension());
    if (path.isEmpty())
        return;
    SequenceWindow *target = text().empty() ? this : newWindowOfSameKind();
    if (target)
        target->ReadSequenceFile(path);
}

void SequenceWindow::FileSave() {
    if (fileName_ == QLatin1String("Untitled")) {
        FileSaveAs();
        return;
    }
    // A failed write keeps the flag: the unsaved work must still be asked about on closing.
    if (WriteSequenceFile(fileName_))
        setModified(false);
}

void SequenceWindow::FileSaveAs() {
    const QString path = dialogs().saveFile(this, saveFilter(), saveExtension());
    if (path.isEmpty())
        return;
    // Only a written file becomes the window's file; a failure keeps the old name and title.
    if (WriteSequenceFile(path)) {
        SetFileName(path);
        setModified(false);
    }
}

bool SequenceWindow::QuerySave() {
    if (!modified_)
        return true;
    switch (showMessage(this, QStringLiteral("Confimation"), QStringLiteral("Save Changes?"), Buttons::YesNoCancel,
                        Icon::Question)) {
    case Answer::Yes:
        FileSave();
        return !modified_; // a cancelled or failed save keeps the window open
    case Answer::No: return true;
    default: return false;
    }
}

void SequenceWindow::closeEvent(QCloseEvent *e) {
    if (closeConfirmed_ || QuerySave())
        e->accept();
    else
        e->ignore();
}

void SequenceWindow::Close1Click() {
    basepad::ui::closeChildWindow(this);
}

void SequenceWindow::FileExit() {
    // The top-level window is the frame: its close asks every window, as Exit does.
    window()->close();
}

void SequenceWindow::FilePrintSetup() { dialogs().printerSetup(this); }

void SequenceWindow::EditUndo() {
    editor_->undo();
    UpdateLineNumbers();
    lengthLabel_->setText(QString::number(text().size()));
}

void SequenceWindow::EditCut() { editor_->cut(); }

void SequenceWindow::EditCopy() { editor_->copy(); }

void SequenceWindow::EditPaste() { editor_->paste(); }

void SequenceWindow::pasteText(const std::string &clip) {
    // The pasted text joins the sequence at the selection and the whole result goes through
    // the alphabet filter, as one change (one undo step).
    if (clip.empty())
        return;
    const Selection sel = editor_->selection();
    const std::string &t = editor_->text();
    std::string joined;
    joined.reserve(t.size() + clip.size());
    joined.append(t, 0, sel.start).append(clip).append(t, sel.start + sel.length);
    editor_->setText(filterToAlphabet(kind_, joined));
}

} // namespace basepad::ui
