#pragma once
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/restriction/CutSites.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace basepad::ui {

/// What a search of the cut-sites view finds, made without touching a widget so that a worker
/// thread can make it; the view takes the rows when it shows them.
struct CutSitesFound {
    std::string text;
    bool circular = false;
    std::vector<basepad::EnzymeCuts> cuts;
    std::vector<std::unique_ptr<QTreeWidgetItem>> rows;
    QString summary;
    std::string setName = "basic"; ///< the enzyme set searched; cuts holds the basic table's only
    /// For another set: each enzyme that cuts, with its distinct cuts (1-based, ascending).
    std::vector<std::pair<QString, std::vector<std::size_t>>> setCuts;
};

/// The map window's second view: every site of the built-in enzymes on both strands with its cut
/// position, the unique cutters and the non-cutters, and the fragments of a digest with the
/// enzymes ticked in the digest list, on a linear or circular sequence.
class CutSitesView : public QWidget {
    Q_OBJECT
public:
    explicit CutSitesView(QWidget *parent = nullptr);

    /// Searches text (either case) with every enzyme and fills the view.
    void setSequence(const std::string &text);
    /// The search of setSequence without the view: safe on any thread.
    static CutSitesFound find(std::string text, bool circular);
    /// The same with the enzymes of a named set ("commercial", "neb", ...): two cuts per site where
    /// an enzyme has them, and "dam"/"dcm" after a site that overlaps a GATC or CCWGG.
    static CutSitesFound findInSet(std::string text, bool circular, const std::string &setName);
    /// Chooses the enzyme set the view searches ("basic" is the first release's table).
    void setEnzymeSet(const QString &name);
    /// Fills the view with what find found, as setSequence would have.
    void showFound(CutSitesFound found);
    void setCircular(bool circular);
    bool isCircular() const;

    const std::vector<basepad::EnzymeCuts> &cuts() const { return cuts_; }
    /// The fragment lengths of the digest with the ticked enzymes, as listed.
    std::vector<std::size_t> fragments() const { return fragments_; }

    QCheckBox *circularBox = nullptr;
    QComboBox *enzymeSetBox = nullptr;    ///< "basic" by default
    QTreeWidget *siteList = nullptr;      ///< enzyme, site, strand, position, cut
    QPlainTextEdit *summary = nullptr;    ///< unique cutters and non-cutters
    QListWidget *digestEnzymes = nullptr; ///< the enzymes that cut, ticked to digest
    QPlainTextEdit *fragmentText = nullptr;

private:
    void search();
    void digest();

    std::string text_;
    std::vector<basepad::EnzymeCuts> cuts_;
    std::vector<std::size_t> fragments_;
    std::string setName_ = "basic";
    std::vector<std::pair<QString, std::vector<std::size_t>>> setCuts_;
};

} // namespace basepad::ui
