#include "ui/app/MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSplashScreen>
#include <QStatusBar>
#include <QTimer>

#include "ui/app/AboutDialog.h"
#include "ui/app/CommandWiring.h"
#include "ui/app/SplashPicture.h"
#include "ui/common/ChildWindows.h"
#include "ui/common/Language.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/CellGrid.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/SequenceEditor.h"

using namespace basepad::ui;

namespace {

const QSize kDocumentClientSize(625, 428);

const char *kFrameOpenFilter =
    "%1 DNA Files|*.dna|%1 Protein Files|*.pro|GenBank|*.gb;*.gbk;*.genbank;*.gp|"
    "FASTA|*.fa;*.fasta;*.fna;*.faa;*.fas|EMBL|*.embl|"
    "All Sequence Files|*.dna;*.pro;*.gb;*.gbk;*.genbank;*.gp;*.fa;*.fasta;*.fna;*.faa;*.fas;*.embl;*.seq;*.txt|"
    "Text Files|*.TXT|All Files|*.*";

FrameMenus *menusOf(QMdiSubWindow *sub) { return sub ? dynamic_cast<FrameMenus *>(sub->widget()) : nullptr; }

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Basepad"));
    // The program's own icon, for the frame and every child and dialog that has none of its own.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(drawApplicationIcon());
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setBackground(palette().color(QPalette::Dark));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    statusBar()->setSizeGripEnabled(true);
    // Without a window manager (virtual displays, some kiosks) "maximised" means nothing; start at the
    // screen's available size so the frame fills it either way.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    fileMenu_ = new QMenu(trUi("文件"), this);
    QMenu *newMenu = fileMenu_->addMenu(trUi("新建"));
    newMenu->addAction(trUi("新的 DNA 序列"), this, [this] { newDnaWindow(); });
    newMenu->addAction(trUi("新的蛋白质序列"), this, [this] { newProteinWindow(); });
    QMenu *openMenu = fileMenu_->addMenu(trUi("打开"));
    openMenu->addAction(trUi("打开 DNA 文件"), this, &MainWindow::openDnaFile)->setShortcut(QKeySequence::Open);
    openMenu->addAction(trUi("打开蛋白质文件"), this, &MainWindow::openProteinFile);
    fileMenu_->addSeparator();
    fileMenu_->addAction(trUi("退出"), this, &MainWindow::close);

    windowMenu_ = new QMenu(trUi("窗口"), this);
    windowMenu_->addAction(trUi("平铺"), this, &MainWindow::tile);
    windowMenu_->addAction(trUi("层叠"), this, &MainWindow::cascade);
    windowMenu_->addAction(trUi("排列图标"), this, &MainWindow::arrangeIcons);
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::updateWindowMenu);
    helpMenu_ = new QMenu(trUi("帮助"), this);
    helpMenu_->addAction(trUi("关于..."), this, &MainWindow::showAbout);
    // Named in both languages, so that either reader finds it; the choice applies from the next start.
    QMenu *languageMenu = helpMenu_->addMenu(QString::fromUtf8("语言 / Language"));
    auto *languages = new QActionGroup(languageMenu);
    for (const auto &[name, code] : {std::pair{"中文", kChinese}, std::pair{"English", kEnglish}}) {
        QAction *a = languageMenu->addAction(QString::fromUtf8(name));
        a->setCheckable(true);
        a->setChecked(chosenLanguage() == QLatin1String(code));
        a->setData(QString::fromLatin1(code));
        languages->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] {
            setChosenLanguage(a->data().toString());
            showMessage(this, QString::fromUtf8("语言 / Language"),
                        QString::fromUtf8("重新启动 Basepad 后生效。\nTakes effect when Basepad starts again."),
                        Buttons::Ok, Icon::Information);
        });
    }

    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::updateMenus);
    updateMenus();

    // The splash shows at once and closes itself; nothing waits for it.
    auto *splash = new QSplashScreen(drawSplashPicture(), Qt::WindowStaysOnTopHint);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    centreOnScreen(*splash);
    splash->show();
    splash->repaint();
    QTimer::singleShot(4000, splash, &QWidget::close);
    connect(this, &QObject::destroyed, splash, &QWidget::close); // it goes with the frame
}

MainWindow::~MainWindow() {
    // Children hidden while the frame is torn down must not rebuild its menu bar.
    disconnect(mdiArea_, nullptr, this, nullptr);
}

DnaWindow *MainWindow::currentDnaWindow() const { return currentDna_.data(); }

ProteinWindow *MainWindow::currentProteinWindow() const { return currentProtein_.data(); }

template <typename W> W *MainWindow::lastActive() const {
    const QList<QMdiSubWindow *> order = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto *w = qobject_cast<W *>((*it)->widget()); w && (*it)->isVisible())
            return w;
    return nullptr;
}

DnaWindow *MainWindow::activeDnaWindow() const { return lastActive<DnaWindow>(); }

ProteinWindow *MainWindow::activeProteinWindow() const { return lastActive<ProteinWindow>(); }

void MainWindow::updateMenus() {
    // The active child window's menus take the place of the frame's "文件" menu;
    // "窗口" and "帮助" stay at the right.
    QMenuBar *bar = menuBar();
    bar->clear();
    if (FrameMenus *w = menusOf(mdiArea_->currentSubWindow())) {
        for (QAction *a : w->menuBarActions())
            bar->addAction(a);
    } else {
        bar->addMenu(fileMenu_);
    }
    bar->addMenu(windowMenu_);
    bar->addMenu(helpMenu_);
}

void MainWindow::updateWindowMenu() {
    for (QAction *a : std::as_const(windowListItems_)) {
        windowMenu_->removeAction(a);
        delete a;
    }
    windowListItems_.clear();
    const QList<QMdiSubWindow *> subs = mdiArea_->subWindowList();
    if (subs.isEmpty())
        return;
    windowListItems_.append(windowMenu_->addSeparator());
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow *sub = subs[i];
        const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        // The number tells apart windows of the same title ("DNA->Untitled").
        QAction *a = windowMenu_->addAction((i < 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(i + 1).arg(title));
        a->setCheckable(true);
        a->setChecked(sub == mdiArea_->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, child = QPointer<QMdiSubWindow>(sub)] {
            if (!child)
                return;
            if (child->isMinimized() || child->isHidden())
                child->showNormal();
            mdiArea_->setActiveSubWindow(child);
        });
        windowListItems_.append(a);
    }
}

QMdiSubWindow *MainWindow::addChildWindow(QWidget *w, QSize clientSize, bool centred, ChildSize sizeOf) {
    // While the area shows a maximised child, a new one opens maximised too, its title in the
    // frame's: sized as a normal window it would keep the maximised look without a title bar.
    const QMdiSubWindow *active = mdiArea_->activeSubWindow();
    const bool maximised = active && active->isMaximized();
    QMdiSubWindow *sub = mdiArea_->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Its menus show in the frame's menu bar: one "文件" on screen.
    if (dynamic_cast<FrameMenus *>(w))
        for (QMenuBar *own : w->findChildren<QMenuBar *>(Qt::FindDirectChildrenOnly))
            own->hide();
    w->resize(clientSize);
    if (maximised) {
        sub->showMaximized();
        mdiArea_->setActiveSubWindow(sub);
        w->setFocus();
        updateMenus();
        return sub;
    }
    sub->show();
    // The frame around the child is known only once it is shown.
    const QSize extra = sub->size() - w->size();
    sub->resize(clientSize + extra.expandedTo(QSize(0, 0)));
    const QRect area = mdiArea_->viewport()->rect();
    if (centred) {
        sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
    } else {
        // Cascade new windows from the top-left corner, as the desktop's default placement does,
        // keeping each one inside the frame where it fits.
        const int step = 24;
        const int n = static_cast<int>(mdiArea_->subWindowList().size()) - 1;
        int offset = (n * step) % std::max(step, std::min(area.width(), area.height()) / 2);
        int x = offset, y = offset;
        if (x + sub->width() > area.width())
            x = std::max(0, area.width() - sub->width());
        if (y + sub->height() > area.height())
            y = std::max(0, area.height() - sub->height());
        sub->move(x, y);
    }
    mdiArea_->setActiveSubWindow(sub);
    w->setFocus();
    updateMenus();
    if (sizeOf == ChildSize::outer) {
        // Placed as if the size were the client's, then shrunk to it, keeping a centred window centred.
        const QSize frame = sub->size() - clientSize;
        sub->resize(clientSize);
        if (centred)
            sub->move(sub->pos() + QPoint(frame.width() / 2, frame.height() / 2));
    }
    return sub;
}

namespace {

/// Widens a new sequence window's frame until its text shows whole rows of 60 (six ten-base
/// blocks); the gutter and scroll bar take what the style gives them.
void fitSixtyColumns(QMdiSubWindow *sub, SequenceWindow &w) {
    if (!sub || sub->isMaximized())
        return;
    if (QLayout *l = w.layout())
        l->activate();
    const int missing = 60 * kCellWidth - w.editor()->viewport()->width();
    if (missing > 0)
        sub->resize(sub->width() + missing, sub->height());
}

} // namespace

DnaWindow *MainWindow::newDnaWindow() {
    auto *w = new DnaWindow(this);
    installDnaCommands(*w);
    fitSixtyColumns(addChildWindow(w, kDocumentClientSize, false), *w);
    currentDna_ = w;
    w->setFileName(QString::fromLatin1(basepad::kUntitled.data(), basepad::kUntitled.size()));
    w->setModified(false);
    return w;
}

ProteinWindow *MainWindow::newProteinWindow() {
    auto *w = new ProteinWindow(this);
    installProteinCommands(*w);
    fitSixtyColumns(addChildWindow(w, kDocumentClientSize, false), *w);
    currentProtein_ = w;
    w->setFileName(QString::fromLatin1(basepad::kUntitled.data(), basepad::kUntitled.size()));
    w->setModified(false);
    return w;
}

DnaWindow *MainWindow::showDnaResult(const std::string &text, const std::string &header) {
    DnaWindow *w = newDnaWindow();
    w->setText(text);
    w->setHeader(QString::fromStdString(header));
    return w;
}

ProteinWindow *MainWindow::showProteinResult(const std::string &text, const std::string &header) {
    ProteinWindow *w = newProteinWindow();
    w->setText(text);
    w->setHeader(QString::fromStdString(header));
    return w;
}

void MainWindow::openStartupWindow() {
    if (activatedOnce_)
        return;
    activatedOnce_ = true;
    newDnaWindow();
    vectorSites_ = {};
}

bool MainWindow::event(QEvent *e) {
    if (e->type() == QEvent::WindowActivate)
        openStartupWindow();
    return QMainWindow::event(e);
}

void MainWindow::showEvent(QShowEvent *e) {
    QMainWindow::showEvent(e);
    // Activation may not reach a frame that is shown without focus (offscreen, another
    // window on top); showing is start-up enough.
    openStartupWindow();
}

QString MainWindow::askOpenPath() { return dialogs().openFile(this, withNativeName(kFrameOpenFilter), "dna"); }

void MainWindow::openDnaFile() {
    const QString path = askOpenPath();
    if (path.isEmpty())
        return;
    if (opensAsProtein(this, path)) {
        openInProteinWindow(path, 0);
        return;
    }
    DnaWindow *w = currentDnaWindow();
    if (!w || !w->text().empty())
        w = newDnaWindow();
    w->readFile(path);
}

void MainWindow::openProteinFile() {
    const QString path = askOpenPath();
    if (path.isEmpty())
        return;
    openInProteinWindow(path, 0);
}

void MainWindow::openInProteinWindow(const QString &path, std::size_t record) {
    ProteinWindow *w = currentProteinWindow();
    if (!w || !w->text().empty())
        w = newProteinWindow();
    w->readFile(path, record);
}

void MainWindow::tile() { mdiArea_->tileSubWindows(); }

void MainWindow::cascade() {
    // The area's cascade sizes each window to its size hint, which shrinks list-and-map windows to
    // a strip; each keeps its own size (within the area) and only moves.
    QHash<QMdiSubWindow *, QSize> sizes;
    for (QMdiSubWindow *sub : mdiArea_->subWindowList())
        sizes.insert(sub, sub->size());
    mdiArea_->cascadeSubWindows();
    const QSize area = mdiArea_->viewport()->size();
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
        QMdiSubWindow *sub = it.key();
        if (sub->isMinimized() || sub->isMaximized())
            continue;
        const QSize room(std::max(area.width() - sub->x(), sub->minimumWidth()),
                         std::max(area.height() - sub->y(), sub->minimumHeight()));
        sub->resize(it.value().boundedTo(room));
    }
}

void MainWindow::arrangeIcons() {
    // Minimised children line up along the bottom edge of the frame's client area.
    int x = 0;
    const int bottom = mdiArea_->viewport()->height();
    for (QMdiSubWindow *sub : mdiArea_->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

void MainWindow::showAbout() {
    AboutDialog about(this);
    about.exec();
}

void MainWindow::closeEvent(QCloseEvent *e) {
    // Every modified window is asked first; a Cancel anywhere keeps the program running.
    const QList<QMdiSubWindow *> subs = mdiArea_->subWindowList();
    const auto asking = [](QMdiSubWindow *sub) { return dynamic_cast<AsksBeforeClosing *>(sub->widget()); };
    for (QMdiSubWindow *sub : subs) {
        if (AsksBeforeClosing *w = asking(sub); w && !w->maybeSave()) {
            e->ignore();
            return;
        }
    }
    for (QMdiSubWindow *sub : subs) {
        if (AsksBeforeClosing *w = asking(sub))
            w->setCloseConfirmed();
    }
    mdiArea_->closeAllSubWindows();
    e->accept();
}
