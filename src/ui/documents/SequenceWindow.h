#pragma once
#include "ui/common/UiText.h"
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "core/documents/Alphabet.h"
#include "core/documents/EditorLayout.h"
#include "core/documents/SequenceDocument.h"
#include "ui/common/ChildWindows.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QToolButton;

namespace basepad {
struct SequenceRecord;
}

namespace basepad::ui {

class SequenceEditor;
class WindowHost;
class GutterView;
class RulerView;

/// The menu items both window kinds have. The items of the tools start disabled; the frame's
/// command wiring connects and enables them.
struct SequenceWindowActions {
    QAction *newWindow = nullptr, *open = nullptr, *close = nullptr, *save = nullptr, *saveAs = nullptr;
    QAction *print = nullptr, *printSetup = nullptr, *exit = nullptr;
    QAction *cut = nullptr, *copy = nullptr, *paste = nullptr;
    /// The history entries that name their step ("撤销 粘贴", "重做 输入"); the first undo is the
    /// one-level "撤销" of old, so undo and undoStep are the same entry.
    QAction *undo = nullptr, *undoStep = nullptr, *redoStep = nullptr;
    QAction *openAlignmentWindow = nullptr;
    QAction *otherRecords = nullptr; ///< enabled while the window's file holds more than one record
};

/// What the DNA and the protein window share: the document, the tool bar, the status panel,
/// the ruler, the gutter and the text area, and the file and edit commands.
class SequenceWindow : public QWidget, public FrameMenus, public AsksBeforeClosing {
    Q_OBJECT
public:
    ~SequenceWindow() override;

    basepad::SeqKind kind() const { return doc_.kind; }
    /// The frame that created the window; nullptr for a window on its own.
    WindowHost *host() const { return host_; }
    const std::string &text() const;
    /// Replaces the text as a change (modified set, gutter and length refreshed), unfiltered;
    /// step names it in the history.
    void setText(const std::string &text, const QString &step = trUi("替换文本"));
    /// Filters text to the window's alphabet and makes it the text; empty => filter the own text.
    void setFilteredText(const std::string &text);
    basepad::Selection selection() const;
    void setSelection(basepad::Selection sel);
    std::string selectedText() const;
    /// What the tools work on: the selected text, or the whole text when nothing is selected.
    std::string selectionOrAll() const;
    void replaceSelection(const std::string &text, const QString &step = trUi("替换选择"));
    void updateSelectionLabels();
    void updateGutter();
    void updateRuler();
    void scrollToCaret();

    QString header() const;
    void setHeader(const QString &header);
    /// The window's document: what it holds, whatever the widgets show.
    const basepad::SequenceDocument &document() const { return doc_; }
    QString fileName() const { return QString::fromStdString(doc_.fileName); }
    void setFileName(const QString &name);
    bool isModified() const { return doc_.modified; }
    /// Clearing the flag also marks the history's saved state.
    void setModified(bool modified);

    /// The window's menu items (each kind returns its own, larger set).
    virtual const SequenceWindowActions &actions() const = 0;
    /// The entries this window puts in the frame's menu bar while it is active.
    QList<QAction *> menuBarActions() const override { return menuBarActions_; }

    /// Reads record number record (0-based) of the file; FASTA, GenBank and EMBL files are read
    /// by record, every other file as one. A refused file shows why and changes nothing.
    bool readFile(const QString &path, std::size_t record = 0);
    /// The names of the records of the file the window read (one for a file without records).
    const std::vector<std::string> &recordNames() const { return recordNames_; }
    /// What the record chooser shows of each record: its length and its definition.
    struct RecordSummary {
        std::size_t length = 0;
        std::string description;
    };
    const std::vector<RecordSummary> &recordSummaries() const { return recordSummaries_; }
    std::size_t recordIndex() const { return recordIndex_; }
    /// Opens another record of the window's file in a new window of the same kind; a window holding
    /// its records itself (holdRecords) shows the record in its place and returns itself.
    SequenceWindow *openRecord(std::size_t index);
    /// Makes the window hold records that have no file (the six frames of a translation): the first
    /// is shown, "其他记录..." switches between them, each keeping its edits.
    void holdRecords(std::vector<basepad::SequenceRecord> records);
    bool writeFile(const QString &path);

    /// The close question; true when the window may close (saved, or not wanted).
    bool maybeSave() override;
    /// The frame already asked this window's question on Exit: close without asking again.
    void setCloseConfirmed() override { closeConfirmed_ = true; }
    /// A window that goes when this one closes (an alignment window it opened): its question is
    /// asked before this window closes, and a Cancel keeps both open.
    void addDependentWindow(QWidget *w);
    /// True while the document came from a file of another form than the native one (GenBank,
    /// EMBL, FASTA, ...): its Save goes through Save As, never over that file.
    bool isForeignFile() const { return foreignFile_; }

    SequenceEditor *editor() const { return editor_; }
    /// True between a press in the text and its release: the labels follow the drag.
    bool isMouseSelecting() const { return mouseSelecting_; }

public slots:
    void openFile();
    void save();
    void saveAs();
    void closeWindow();
    void exitProgram();
    void printSetup();
    void undo();
    void cut();
    void copy();
    void paste();

protected:
    bool mouseSelecting_ = false;

    SequenceWindow(basepad::SeqKind kind, WindowHost *host, QWidget *parent);
    /// Builds the common parts; the subclass then adds its menus and calls finishSetup().
    void buildLayout();
    void finishSetup();
    /// The tool-bar buttons both window kinds share: New, Open, Save as, Exit, Undo, Cut, Copy, Paste.
    void connectCommonToolButtons();

    QMenu *addMenu(const QString &title);
    /// Puts the named undo and redo entries into menu and into actions: one step back or forward,
    /// leaving the window modified unless that is the saved state.
    void addHistoryItems(QMenu *menu, SequenceWindowActions &actions);
    /// A menu item that is disabled until the command wiring connects it.
    QAction *addItem(QMenu *menu, const QString &caption);
    /// A menu item connected to slot of this window.
    template <typename F> QAction *addItem(QMenu *menu, const QString &caption, F slot,
                                           const QKeySequence &shortcut = {});
    /// An entry directly on the frame's menu bar, disabled until wired.
    QAction *addBarCommand(const QString &caption);
    QAction *addEnabledItem(QMenu *menu, const QString &caption, const QKeySequence &shortcut);
    /// Gives an item a short cut that answers while this window has the focus.
    void addShortcut(QAction *a, const QKeySequence &shortcut);

    virtual SequenceWindow *newWindowOfSameKind() = 0;
    virtual void mouseDown();
    /// Called once a record has become the window's text and header.
    virtual void recordRead(const basepad::SequenceRecord &) {}

    void closeEvent(QCloseEvent *e) override;

    QToolButton *toolButton(int index) const { return toolButtons_[static_cast<std::size_t>(index)]; }
    void pasteText(const std::string &clip);

private:
    void onTextChanged();
    void onViewChanged();
    void afterHistoryStep();

    basepad::SequenceDocument doc_;
    WindowHost *host_;
    /// The title: the document's, with "[N: name]" for a record other than the first.
    void updateTitle();
    void showHeldRecord(std::size_t index);

    std::vector<std::string> recordNames_;
    std::vector<RecordSummary> recordSummaries_;
    std::vector<basepad::SequenceRecord> heldRecords_;
    std::size_t recordIndex_ = 0;
    bool closeConfirmed_ = false;
    bool foreignFile_ = false;
    QList<QPointer<QWidget>> dependents_;
    int charsPerRow_ = basepad::kInitialCharsPerRow;
    int visibleRows_ = basepad::kInitialVisibleRows;
    std::size_t lastFirstRow_ = 0, lastRowCount_ = 0;
    int lastCharsPerRow_ = 0, lastVisibleRows_ = 0;

    SequenceEditor *editor_ = nullptr;
    GutterView *gutter_ = nullptr;
    RulerView *ruler_ = nullptr;
    QLineEdit *headerEdit_ = nullptr;
    QLabel *lengthLabel_ = nullptr, *fromLabel_ = nullptr, *toLabel_ = nullptr, *selLengthLabel_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
    std::vector<QToolButton *> toolButtons_;
    QList<QAction *> menuBarActions_;
};

/// The question a DNA window asks before opening a FASTA record whose letters look like a protein's.
inline constexpr const char *kLooksLikeProtein = "This looks like a protein sequence. Open it in a protein window?";

/// Whether a file opened in a DNA window belongs in a protein window: its first record says it is a
/// protein (LOCUS "aa", ID PRT or AA, GenPept), or its letters look like one and the user answers Yes to
/// kLooksLikeProtein.
bool opensAsProtein(QWidget *parent, const QString &path);

template <typename F>
QAction *SequenceWindow::addItem(QMenu *menu, const QString &caption, F slot, const QKeySequence &shortcut) {
    QAction *a = addEnabledItem(menu, caption, shortcut);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

} // namespace basepad::ui
