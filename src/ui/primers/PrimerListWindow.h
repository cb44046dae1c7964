#pragma once
#include <QPointer>
#include <QWidget>
#include <vector>

#include "core/primers/PrimerPairs.h"
#include "core/primers/PrimerSearch.h"
#include "ui/common/ChildWindows.h"

class QMenuBar;
class QPushButton;
class QTreeWidget;

namespace basepad::ui {
class DnaWindow;
class PrimerPairListWindow;

/// "PCR引物列表": the forward and reverse candidates of the searches of one DNA window.
class PrimerListWindow : public QWidget, public FrameMenus {
    Q_OBJECT
public:
    /// owner: the DNA window that ran the search; closing it closes this window.
    explicit PrimerListWindow(DnaWindow *owner, QWidget *parent = nullptr);

    QTreeWidget *forwardList; ///< forward
    QTreeWidget *reverseList; ///< reverse
    QPushButton *cancelButton, *allPairsButton, *bestPairsButton; // cancel, all pairs, best pairs
    QMenuBar *menuBar;

    void addRows(const std::vector<basepad::primers::PrimerRow> &forward,
                 const std::vector<basepad::primers::PrimerRow> &reverse);
    DnaWindow *owner() const { return owner_; }
    /// "文件" and "引物碱基对", for a frame that merges them.
    QList<QAction *> menuBarActions() const override;

public slots:
    PrimerPairListWindow *showBestPairs(); ///< best pairs
    PrimerPairListWindow *showAllPairs(); ///< all pairs
    void closeWindow();
    void print();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    PrimerPairListWindow *openPairList(std::vector<basepad::primers::PrimerPair> pairs);

    QPointer<DnaWindow> owner_;
    std::vector<basepad::primers::PrimerRow> forward_, reverse_;
};

} // namespace basepad::ui
