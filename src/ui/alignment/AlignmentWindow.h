#pragma once
#include <QFutureWatcher>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/alignment/AlignmentWorkspace.h"
#include "ui/common/ChildWindows.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenuBar;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QToolBar;
class QUndoStack;

namespace basepad::ui {

class AlignmentListView;
class GuideTreeView;

/// The alignment window's menu items (the tool bar shares them).
struct AlignmentWindowActions {
    QAction *importSequences = nullptr, *openAlignedFile = nullptr, *saveAs = nullptr, *printStyle = nullptr;
    QAction *print = nullptr, *close = nullptr;
    QAction *insertSequence = nullptr, *deleteSequence = nullptr, *toggleBlockMode = nullptr;
    QAction *insertOneSpace = nullptr, *deleteSelectedSpaces = nullptr;
    QAction *runAlignment = nullptr, *undoAlignment = nullptr;
    /// Puts the rows in the guide tree's leaf order; enabled while a tree is shown apart.
    QAction *sortByTree = nullptr;
    QAction *saveInFormat = nullptr, *exportFigure = nullptr, *exportTree = nullptr;
    /// The history entries that name their step ("Undo insert gap", "Redo delete sequence").
    QAction *undoStep = nullptr, *redoStep = nullptr;
};

/// The alignment window: gathers sequence files, runs its own alignment engine off the
/// user-interface thread, and shows, edits, saves and prints the result.
class AlignmentWindow : public QWidget, public FrameMenus, public AsksBeforeClosing {
    Q_OBJECT
public:
    explicit AlignmentWindow(QWidget *parent = nullptr);
    ~AlignmentWindow() override;

    basepad::AlignmentWorkspace &model() { return model_; }
    const AlignmentWindowActions &actions() const { return actions_; }
    /// "文件", "编辑" and "队列", for a frame that merges them.
    QList<QAction *> menuBarActions() const override;
    basepad::ui::AlignmentListView *nameList() const { return nameList_; }
    basepad::ui::AlignmentListView *alignmentList() const { return alignmentList_; }
    QString statusText() const;
    /// True while the rows differ from those last imported, opened or saved (edits, a run).
    bool hasUnsavedEdits() const;
    /// "Save Changes?" while there are unsaved edits: Yes saves as, Cancel keeps the window.
    bool maybeSave() override;
    void setCloseConfirmed() override { closeConfirmed_ = true; }
    basepad::ui::GuideTreeView *treeView() const { return treeView_; }
    /// Asks the columns per block of an exported figure (60 offered); none when cancelled. By default
    /// an input dialog; tests put their own answer here.
    std::function<std::optional<int>()> chooseBlockWidth;
    bool isRunning() const { return running_; }
    /// The hand edits of the rows, one named step each. An import, an opened file or a run
    /// replaces the rows and starts a new history.
    QUndoStack *history() const { return history_; }
    /// Checked: runs use the fast (k-tuple) mode for large sets.
    QCheckBox *fastModeBox() const { return fastMode_; }
    /// Checked: runs use the accurate mode (consistency scoring and refinement).
    QCheckBox *accurateModeBox() const { return accurateMode_; }

    /// Picks the files to import into the model's fileList; true when confirmed. By default the
    /// input chooser dialog; tests put their own choice here.
    std::function<bool(std::vector<std::string> &fileList)> chooseFiles;

    /// Loads an aligned-sequence file (or any file the engine reads) and shows its sequences.
    void openAlignedFile(const QString &path);
    /// Path of a work file of this window's engine ("_temp", "_tmp").
    std::string workFilePath(const std::string &name) const;

    /// Shows a status text of the engine (called on the user-interface thread).
    void setStatusText(const QString &text);

public slots:
    void importSequences();
    void chooseAlignedFile();
    void saveAs();
    void printShaded();
    void print();
    void closeWindow();
    void insertSequence();
    void deleteSequence();
    void toggleBlockMode();
    void insertOneSpace();
    void deleteSelectedSpaces();
    void runAlignment();
    void undoAlignment();
    void saveInFormat();
    void exportFigure();
    void exportTree();
    void sortByTree();

protected:
    void closeEvent(QCloseEvent *e) override;

signals:
    /// A run has ended and its result is shown.
    void runFinished();

private:
    struct EngineHost;
    friend class RowsEditStep;
    /// What a hand edit can change: the three lists, the guide tree and whether a run may start.
    struct RowsState {
        std::vector<std::string> fileList, nameList, seqTexts;
        std::string tree;
        bool alignEnabled = true;
    };
    RowsState rowsState() const;
    void setRowsState(const RowsState &state);
    /// Runs edit on the model; when it changed anything, that is one step of the history named step.
    template <typename F> void editRows(const QString &step, F edit);

    void refresh();
    /// Writes the listed sequences to the temporary sequence file and loads them into the engine.
    void loadImportedIntoEngine();
    void showEngineRows(bool indexOrder);
    void setAlignEnabled(bool enabled);
    void updateActions();
    void finishRun(basepad::AlignedRows rows);
    void printRows(bool shaded);
    void markSaved();
    void showGuideTree();
    void updateGuideTree();

    basepad::AlignmentWorkspace model_;
    QUndoStack *history_ = nullptr;
    std::shared_ptr<EngineHost> host_;
    QFutureWatcher<basepad::AlignedRows> *runWatcher_ = nullptr;
    bool running_ = false;
    bool alignEnabled_ = true;
    bool closeConfirmed_ = false;
    std::vector<std::string> savedNames_, savedTexts_; ///< the rows as last imported, opened or saved

    QMenuBar *menuBar_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QCheckBox *fastMode_ = nullptr;
    QCheckBox *accurateMode_ = nullptr;
    QSplitter *splitter_ = nullptr;
    basepad::ui::AlignmentListView *nameList_ = nullptr; ///< names
    basepad::ui::AlignmentListView *alignmentList_ = nullptr; ///< alignment
    basepad::ui::GuideTreeView *treeView_ = nullptr;
    QScrollArea *treePanel_ = nullptr; ///< holds the tree; scrolls it while it stands apart
    QLabel *status_ = nullptr;
    QProgressBar *progress_ = nullptr;
    AlignmentWindowActions actions_;
};

class WindowHost;

/// "序列比对" of a DNA or protein window: a new alignment window owned by `owner` (closing the
/// owner closes it), a child of host's frame when there is one.
AlignmentWindow *openAlignmentWindow(QWidget &owner, WindowHost *host);

} // namespace basepad::ui
