#pragma once
#include <QList>
#include <functional>
#include <QWidget>
#include <string>
#include <vector>

#include "core/restriction/RestrictionMap.h"
#include "ui/common/ChildWindows.h"

class QAction;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace basepad::ui {

class CutSitesView;

/// The restriction map window's menu items.
struct RestrictionMapActions {
    QAction *saveAs = nullptr, *print = nullptr, *close = nullptr;
    QAction *sortEnzymeList = nullptr, *unsortEnzymeList = nullptr;
    QAction *mapAllSites = nullptr, *mapSingleSites = nullptr, *mapSelectedSites = nullptr;
    QAction *addTranslation = nullptr;
};

/// The restriction map window: the enzyme list over the map text of one searched DNA.
class RestrictionMapWindow : public QWidget, public FrameMenus {
    Q_OBJECT
public:
    explicit RestrictionMapWindow(QWidget *parent = nullptr);

    /// Stores the upper-cased text, fills the list and lays out the bare map.
    void siteSearch(const std::string &text);

    const basepad::RestrictionMap &model() const { return model_; }
    /// The map text as shown, including translations and the user's typing.
    std::vector<std::string> mapLines() const;
    /// Reads the two entries as integers and lays the translation under the map; a bad
    /// entry shows the invalid-integer message and adds nothing. False when nothing was added.
    bool addTranslation(const QString &start, const QString &end);

    QTreeWidget *enzymeList = nullptr;
    QPlainTextEdit *mapText = nullptr;
    QSplitter *splitter = nullptr;
    /// The list and the map on the first tab (the default), the both-strand sites on the second.
    QTabWidget *tabs = nullptr;
    CutSitesView *cutSites = nullptr;
    const RestrictionMapActions &actions() const { return actions_; }
    /// The window's menus ("文件", "绘制图谱") for a frame that merges them.
    QList<QAction *> menuBarActions() const override { return menuBarActions_; }

public slots:
    void saveAs();
    void print();
    void closeWindow();
    void sortEnzymeList();
    void unsortEnzymeList();
    void mapAllSites();
    void mapSingleSites();
    void mapSelectedSites();
    void askTranslation();
    void sortByColumn(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void showMap();
    void takeUserEdits();
    void redraw(const std::function<void()> &draw);

    basepad::RestrictionMap model_;
    QMenuBar *menuBar_ = nullptr;
    RestrictionMapActions actions_;
    QList<QAction *> menuBarActions_;
};

} // namespace basepad::ui
