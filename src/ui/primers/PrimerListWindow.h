#pragma once
#include <QPointer>
#include <QWidget>
#include <vector>

#include "core/primers/PrimerPairs.h"
#include "core/primers/PrimerSearch.h"

class QMenuBar;
class QPushButton;
class QTreeWidget;
class QHeaderView;
class QListWidget;
class QPainter;

namespace basepad::ui {
class DnaWindow;
class PrimerPairListWindow;

/// "PCR引物列表": the forward and reverse candidates of the searches of one DNA window.
class PrimerListWindow : public QWidget {
    Q_OBJECT
public:
    /// owner: the DNA window that ran the search; closing it closes this window.
    explicit PrimerListWindow(DnaWindow *owner, QWidget *parent = nullptr);

    QTreeWidget *ListView1; ///< forward
    QTreeWidget *ListView2; ///< reverse
    QPushButton *Button1, *Button2, *Button3; // cancel, all pairs, best pairs
    QMenuBar *MainMenu1;

    void addRows(const std::vector<basepad::primers::PrimerRow> &forward,
                 const std::vector<basepad::primers::PrimerRow> &reverse);
    const std::vector<basepad::primers::PrimerRow> &forwardRows() const { return forward_; }
    const std::vector<basepad::primers::PrimerRow> &reverseRows() const { return reverse_; }
    DnaWindow *owner() const { return owner_; }

public slots:
    PrimerPairListWindow *Button3Click(); ///< best pairs
    PrimerPairListWindow *Button2Click(); ///< all pairs
    void Button1Click();
    void Print1Click();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    PrimerPairListWindow *openPairList(std::vector<basepad::primers::PrimerPair> pairs);
    void closeWindow();

    QPointer<DnaWindow> owner_;
    std::vector<basepad::primers::PrimerRow> forward_, reverse_;
};

/// "引物碱基对列表": one drawn row per primer pair, with its own copy of the pairs.
class PrimerPairListWindow : public QWidget {
    Q_OBJECT
public:
    PrimerPairListWindow(std::vector<basepad::primers::PrimerRow> forward, std::vector<basepad::primers::PrimerRow> reverse,
              std::vector<basepad::primers::PrimerPair> pairs, long long regionStart, long long regionLength,
              QWidget *parent = nullptr);

    QHeaderView *HeaderControl1;
    QListWidget *ListBox1;
    QPushButton *Button1; ///< "关闭"

    const std::vector<basepad::primers::PrimerPair> &pairs() const { return pairs_; }
    /// The elements of row k as drawn at (x0, y0).
    std::vector<basepad::primers::PairRowItem> rowItems(int k, int x0, int y0) const;
    /// Draws row k into rect (the owner-draw routine).
    void ListBox1DrawItem(QPainter &painter, int k, const QRect &rect) const;

private:
    std::vector<basepad::primers::PrimerRow> forward_, reverse_;
    std::vector<basepad::primers::PrimerPair> pairs_;
    long long regionStart_, regionLength_;
};

} // namespace basepad::ui
