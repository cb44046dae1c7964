#pragma once
#include <QList>
#include <functional>
#include <memory>
#include <QWidget>
#include <string>
#include <vector>

#include "core/restriction/RestrictionMap.h"

class QAction;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QTextDocument;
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
class RestrictionMapWindow : public QWidget {
    Q_OBJECT
public:
    explicit RestrictionMapWindow(QWidget *parent = nullptr);
    ~RestrictionMapWindow() override;

    /// Stores the upper-cased text, fills the list and lays out the bare map. From
    /// backgroundFromBases bases on, the work runs on a worker thread (see isBusy).
    void siteSearch(const std::string &text);

    /// Sequences of at least this many bases are searched and mapped off the interface thread,
    /// under a busy cursor and a progress bar; shorter ones take moments and are done at once.
    std::size_t backgroundFromBases = 100000;
    /// A search or map command is running on a worker thread; the map commands wait for it.
    bool isBusy() const { return work_ != nullptr; }

    const basepad::RestrictionMap &model() const { return model_; }
    /// The map text as shown, including translations and the user's typing.
    std::vector<std::string> mapLines() const;
    /// Reads the two entries as integers and lays the translation under the map; a bad
    /// entry shows the invalid-integer message and adds nothing. False when nothing was added.
    bool addTranslation(const QString &start, const QString &end);

    QProgressBar *progress = nullptr; ///< shown while the window is busy
    QTreeWidget *enzymeList = nullptr;
    QPlainTextEdit *mapText = nullptr;
    QSplitter *splitter = nullptr;
    /// The list and the map on the first tab (the default), the both-strand sites on the second.
    QTabWidget *tabs = nullptr;
    CutSitesView *cutSites = nullptr;
    const RestrictionMapActions &actions() const { return actions_; }
    /// The window's menus ("文件", "绘制图谱") for a frame that merges them.
    const QList<QAction *> &menuBarActions() const { return menuBarActions_; }

signals:
    /// Work begun on a worker thread has been shown.
    void workFinished();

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
    struct Work;
    using Draw = std::function<void(basepad::RestrictionMap &)>;

    void fillList();
    void showMap();
    void installMap(QTextDocument *doc);
    void takeUserEdits();
    /// Applies draw to the model and shows the result (and, given sitesOf, searches the cut-sites
    /// view on it); on a worker thread when the sequence is long. after runs once it is shown.
    void redraw(Draw draw, bool hideMap, const std::string *sitesOf = nullptr, std::function<void()> after = {});
    void finishWork();
    void setBusy(bool busy);

    basepad::RestrictionMap model_;
    QMenuBar *menuBar_ = nullptr;
    RestrictionMapActions actions_;
    QList<QAction *> menuBarActions_;
    std::shared_ptr<Work> work_;
};

} // namespace basepad::ui
