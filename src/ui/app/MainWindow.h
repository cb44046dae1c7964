#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <string>

#include "core/tools/VectorRemoval.h"
#include "ui/documents/WindowHost.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace basepad::ui {

class DnaWindow;
class ProteinWindow;

/// The main frame: an MDI frame holding the DNA and protein windows.
class MainWindow : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QMdiArea *mdiArea() const { return mdiArea_; }

    // WindowHost
    DnaWindow *currentDnaWindow() const override;
    ProteinWindow *currentProteinWindow() const override;
    DnaWindow *activeDnaWindow() const override;
    ProteinWindow *activeProteinWindow() const override;
    DnaWindow *newDnaWindow() override;
    ProteinWindow *newProteinWindow() override;
    DnaWindow *showDnaResult(const std::string &text, const std::string &header) override;
    ProteinWindow *showProteinResult(const std::string &text, const std::string &header) override;
    QMdiSubWindow *addChildWindow(QWidget *w, QSize size, bool centred,
                                  ChildSize sizeOf = ChildSize::client) override;
    basepad::VectorSites &vectorSites() override { return vectorSites_; }
    void openDnaFile() override;
    void openInProteinWindow(const QString &path, std::size_t record) override;
    void showAbout() override;
    QWidget *hostWidget() override { return this; }

    /// The start-up step of the first activation: one empty DNA window, vector sites emptied.
    void openStartupWindow();
    /// The frame's menu bar entries while no document window is active ("文件", "窗口", "帮助").
    QMenu *fileMenu() const { return fileMenu_; }
    /// "窗口": tile, cascade, arrange icons, then one item per open child window.
    QMenu *windowMenu() const { return windowMenu_; }

public slots:
    void openProteinFile();
    void tile();
    void cascade();
    void arrangeIcons();
    /// Merges the active document window's menus in place of the frame's "文件" menu.
    void updateMenus();
    /// Lists the open child windows at the end of "窗口", the active one checked.
    void updateWindowMenu();

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QString askOpenPath();
    template <typename W> W *lastActive() const;

    QMdiArea *mdiArea_ = nullptr;
    QMenu *fileMenu_ = nullptr, *windowMenu_ = nullptr, *helpMenu_ = nullptr;
    QList<QAction *> windowListItems_;
    QPointer<DnaWindow> currentDna_;
    QPointer<ProteinWindow> currentProtein_;
    basepad::VectorSites vectorSites_;
    bool activatedOnce_ = false;
};

} // namespace basepad::ui
