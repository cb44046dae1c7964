#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <string>

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace basepad::ui {

class DnaWindow;
class ProteinWindow;

/// The main frame: an MDI frame holding the DNA and protein windows.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    static MainWindow *instance(); ///< the one frame (nullptr before it exists)
    QMdiArea *mdiArea() const { return mdiArea_; }
    /// The most recently created window of each kind; nullptr once that window has closed.
    DnaWindow *currentDnaWindow() const;
    ProteinWindow *currentProteinWindow() const;

    DnaWindow *NewDNAWindow();
    ProteinWindow *NewProteinWindow();
    /// A new window holding text unchanged and header; it starts modified.
    DnaWindow *ShowDNAResult(const std::string &text, const std::string &header);
    ProteinWindow *ShowProteinResult(const std::string &text, const std::string &header);
    /// Adds a child window with the given client size, shown and active.
    QMdiSubWindow *addChildWindow(QWidget *w, QSize clientSize, bool centred);

    std::string LeftVectorSite, RightVectorSite;

    /// The start-up step of the first activation: one empty DNA window, vector sites emptied.
    void FormActivate();
    /// The frame's menu bar entries while no document window is active ("文件", "窗口", "帮助").
    QMenu *fileMenu() const { return fileMenu_; }

public slots:
    void NewDNASeq1Click();
    void NewProteinSeq1Click();
    void OpenDNAfile1Click();
    void OpenProteinfile1Click();
    void Exit1Click();
    void Tile1Click();
    void Cascade1Click();
    void ArrangeIcons1Click();
    void About1Click();
    /// Merges the active document window's menus in place of the frame's "文件" menu.
    void updateMenus();

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QString askOpenPath();

    QMdiArea *mdiArea_ = nullptr;
    QMenu *fileMenu_ = nullptr, *windowMenu_ = nullptr, *helpMenu_ = nullptr;
    QPointer<DnaWindow> currentDna_;
    QPointer<ProteinWindow> currentProtein_;
    bool activatedOnce_ = false;
};

} // namespace basepad::ui
