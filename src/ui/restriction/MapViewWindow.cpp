/*
 * Shows the graphical map of one DNA window. It copies the window's text, topology, features and
 * record name, lays the figure out on a small shared thread pool through a QFutureWatcher, and
 * puts the result on the canvas. Control changes, zoom, edits (after a 300 ms pause) and topology
 * toggles all lead to relayout. Only one layout runs per window at a time: a change made meanwhile
 * sets layoutAgain_, so layoutDone drops the stale result and starts again with the current
 * settings. A click on the canvas selects the item's range in the DNA window, and openMapView
 * keeps one map per DNA window inside a host.
 */
#include "ui/restriction/MapViewWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>

#include "core/documents/SequenceFile.h"
#include "core/util/FileName.h"
#include "ui/common/ChildWindows.h"
#include "ui/common/FigurePainter.h"
#include "ui/common/Printing.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/FeatureListView.h"
#include "ui/documents/SequenceEditor.h"
#include "ui/documents/WindowHost.h"
#include "ui/restriction/MapViewCanvas.h"

namespace basepad::ui {

namespace {

// From 1.0, zoom in gives 1.25, 1.5625 and so on; the 13th step would be about 18.2 and is held at
// 16. Zoom out gives 0.8, 0.64, 0.512, and then 0.4096 is raised to 0.5.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 16;

// Layouts run here, one at a time per window, so that a genome never holds the interface up.
QThreadPool *layoutPool() {
    // The lambda runs once, on the first call; the pool is never deleted. Each window runs one
    // layout at a time, so two threads let at most two windows lay out together.
    static auto *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(2);
        return p;
    }();
    return pool;
}

} // namespace

MapViewWindow::MapViewWindow(DnaWindow &dna, QWidget *parent) : QWidget(parent), dna_(&dna) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(trUi("图形图谱"));
    resize(820, 620);

    menuBar_ = new QMenuBar(this);
    QMenu *file = menuBar_->addMenu(trUi("文件"));
    actions_.exportFigure = file->addAction(trUi("导出..."), this, &MapViewWindow::exportAs);
    actions_.print = file->addAction(trUi("打印"), this, &MapViewWindow::print);
    actions_.close = file->addAction(trUi("关闭"), this, [this] { closeChildWindow(this); });
    QMenu *view = menuBar_->addMenu(trUi("视图"));
    actions_.zoomIn = view->addAction(trUi("放大"), this, &MapViewWindow::zoomIn);
    actions_.zoomIn->setShortcut(QKeySequence::ZoomIn);
    actions_.zoomOut = view->addAction(trUi("缩小"), this, &MapViewWindow::zoomOut);
    actions_.zoomOut->setShortcut(QKeySequence::ZoomOut);
    // The shortcuts work while this view has the focus, not wherever the frame is active.
    for (QAction *zoom : {actions_.zoomIn, actions_.zoomOut}) {
        zoom->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Adding the actions to this widget is what makes their widget-with-children shortcut
        // context apply to this view.
        addAction(zoom);
    }

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(6, 4, 6, 4);
    // Each button uses the action itself, so its icon, enabled state and shortcut follow the menu
    // item.
    auto addButton = [&](QAction *action) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(action);
        controls->addWidget(button);
    };
    addButton(actions_.zoomIn);
    addButton(actions_.zoomOut);
    controls->addSpacing(12);
    controls->addWidget(new QLabel(trUi("酶:"), this));
    enzymeChoice = new QComboBox(this);
    enzymeChoice->addItems({trUi("单一酶切位点"), trUi("所有酶切位点")});
    controls->addWidget(enzymeChoice);
    controls->addSpacing(12);
    showFeatures = new QCheckBox(trUi("特征"), this);
    showFeatures->setChecked(true);
    controls->addWidget(showFeatures);
    controls->addSpacing(12);
    controls->addWidget(new QLabel(trUi("ORF 最少密码子:"), this));
    orfMinimum = new QSpinBox(this);
    orfMinimum->setRange(0, 100000);
    // At 0 the box shows the special text instead of a number, and startLayout passes 0 codons,
    // which draws no ORFs.
    orfMinimum->setSpecialValueText(trUi("不显示"));
    orfMinimum->setValue(0);
    controls->addWidget(orfMinimum);
    controls->addStretch();

    canvas = new MapViewCanvas(this);
    scrollArea = new QScrollArea(this);
    scrollArea->setWidget(canvas);
    // The canvas keeps the figure's own size, and the scroll bars show whatever does not fit.
    scrollArea->setWidgetResizable(false);
    scrollArea->setBackgroundRole(QPalette::Base);
    QPalette white = scrollArea->palette();
    white.setColor(QPalette::Base, Qt::white);
    scrollArea->setPalette(white);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addLayout(controls);
    layout->addWidget(scrollArea, 1);

    // These controls only lay the map out again; they do not reread the DNA window.
    connect(enzymeChoice, &QComboBox::currentIndexChanged, this, &MapViewWindow::relayout);
    connect(showFeatures, &QCheckBox::toggled, this, &MapViewWindow::relayout);
    connect(orfMinimum, &QSpinBox::valueChanged, this, &MapViewWindow::relayout);
    connect(canvas, &MapViewCanvas::itemClicked, this, &MapViewWindow::selectInDna);
    // Edits in the DNA window redraw the map once typing pauses.
    followEdits_ = new QTimer(this);
    followEdits_->setSingleShot(true);
    followEdits_->setInterval(300);
    connect(followEdits_, &QTimer::timeout, this, &MapViewWindow::rebuild);
    // Each text change restarts the single-shot timer, so rebuild runs once, 300 ms after the last
    // keystroke. qOverload picks start() out of QTimer's overloads.
    connect(dna.editor(), &SequenceEditor::textChanged, followEdits_, qOverload<>(&QTimer::start));
    // A change of topology redraws this map at once: a circle becomes a line and back.
    connect(dna.actions().circular, &QAction::toggled, this, &MapViewWindow::rebuild);
    layout_ = new QFutureWatcher<figures::MapFigure>(this);
    connect(layout_, &QFutureWatcherBase::finished, this, &MapViewWindow::layoutDone);
    // The first layout starts here; until layoutDone runs, the canvas holds an empty figure.
    rebuild();
}

MapViewWindow::~MapViewWindow() {
    // The running layout holds copies of its inputs only; wait so that no thread outlives the window.
    layout_->disconnect(this);
    layout_->waitForFinished();
}

const figures::MapFigure &MapViewWindow::map() const { return canvas->map(); }

// Stays true from startLayout through any queued reruns until layoutDone puts a result on the
// canvas.
bool MapViewWindow::isLayingOut() const { return layoutPending_; }

QList<QAction *> MapViewWindow::menuBarActions() const { return menuBar_->actions(); }

void MapViewWindow::rebuild() {
    // dna_ turns null once the DNA window is destroyed. rebuild then keeps the last copied inputs
    // and only lays them out again, for example at a new zoom.
    if (dna_) {
        sequence_ = dna_->text();
        circular_ = dna_->isCircular();
        features_ = dna_->featureList()->features();
        // The record's name (LOCUS or ID name, or the FASTA title's first word), else the file's.
        const auto &names = dna_->recordNames();
        // An index past the end of the names gives an empty title, so the file name, and then
        // "Untitled", take its place.
        title_ = dna_->recordIndex() < names.size() ? names[dna_->recordIndex()] : std::string();
        if (title_.empty())
            title_ = fileNameOf(dna_->fileName().toStdString());
        if (title_.empty())
            title_ = "Untitled";
    }
    relayout();
}

void MapViewWindow::relayout() {
    // Several changes during one layout lead to a single rerun, which reads the settings current
    // when it starts.
    if (layoutPending_) {
        layoutAgain_ = true; // laid out again with the settings of then once this one is done
        return;
    }
    startLayout();
}

void MapViewWindow::startLayout() {
    // Cleared before the run starts, so only changes made during this run ask for another.
    layoutAgain_ = false;
    layoutPending_ = true;
    figures::MapOptions options;
    // Index 1 is the "all sites" entry; any other index draws unique cutters only.
    options.enzymes = enzymeChoice->currentIndex() == 1 ? figures::EnzymeChoice::All : figures::EnzymeChoice::Unique;
    options.features = showFeatures->isChecked();
    // The spin box's range is 0 to 100000, so the cast never sees a negative value.
    options.orfMinCodons = static_cast<std::size_t>(orfMinimum->value());
    options.zoom = zoom_;
    options.title = title_;
    // The worker gets its own copies: the window may change or go while it runs.
    auto sequence = std::make_shared<const std::string>(sequence_);
    auto features = std::make_shared<const std::vector<Feature>>(features_);
    const bool circular = circular_;
    layout_->setFuture(QtConcurrent::run(layoutPool(), [sequence, features, circular, options] {
        return figures::buildMapFigure({*sequence, circular, *features}, options);
    }));
}

void MapViewWindow::layoutDone() {
    // The finished result was laid out with old settings and is never shown; layoutPending_ stays
    // true, so isLayingOut still reports work.
    if (layoutAgain_) {
        startLayout();
        return;
    }
    layoutPending_ = false;
    // setMap resizes the canvas to the new figure and repaints it; mapShown tells listeners the
    // requested layout is now visible.
    canvas->setMap(layout_->result());
    emit mapShown();
}

void MapViewWindow::zoomIn() {
    // Each step multiplies or divides by 1.25 within the bounds, then lays out again at the new
    // zoom.
    zoom_ = std::min(zoom_ * kZoomStep, kMaxZoom);
    relayout();
}

void MapViewWindow::zoomOut() {
    zoom_ = std::max(zoom_ / kZoomStep, kMinZoom);
    relayout();
}

void MapViewWindow::selectInDna(const figures::MapHit &hit) {
    if (!dna_)
        return;
    // An item across the origin is selected up to the end of the text.
    const std::size_t length = dna_->text().size();
    // With 5000 bases and a hit from 4800 to 5200, the selection is 4800 to 5000, 200 bases long.
    // A hit past the end of a shortened text gives an empty selection at the end, and a `to` below
    // `from` gives length 0.
    const std::size_t from = std::min(hit.from, length), to = std::clamp(hit.to, from, length);
    dna_->setSelection({from, to - from});
    dna_->updateSelectionLabels();
    dna_->updateGutter();
    dna_->scrollToCaret();
    bringForward(dna_);
}

void MapViewWindow::exportAs() {
    const QString path =
        dialogs().saveFile(this, trUi("SVG 图像|*.svg|PDF 文档|*.pdf|PNG 图像|*.png"), QStringLiteral("SVG"));
    if (path.isEmpty())
        return;
    // Exports the figure on the canvas, not a layout still running.
    if (!exportFigure(map().figure, path))
        showMessage(this, QStringLiteral("Error"), QString::fromLatin1(kCannotWriteFile), Buttons::Ok, Icon::Error);
}

void MapViewWindow::print() {
    // Printing uses the shared printer and goes ahead only if the setup dialog is accepted.
    if (!dialogs().printerSetup(this, sharedPrinter()))
        return;
    printFigureFromWindow(this, map().figure, QStringLiteral("Map"));
}

MapViewWindow *openMapView(DnaWindow &dna) {
    // One map per DNA window: it follows the window's text and topology, so a second would only repeat it.
    if (WindowHost *host = dna.host())
        for (auto *open : host->hostWidget()->findChildren<MapViewWindow *>())
            if (open->dnaWindow() == &dna) {
                // The map already open for this DNA window is raised instead of opening a second.
                bringForward(open);
                return open;
            }
    // Created without a parent: the host takes it as a child window, or it is shown on its own.
    // WA_DeleteOnClose frees it when closed.
    auto *view = new MapViewWindow(dna);
    titleAfterDocument(*view, view->windowTitle(), dna);
    if (WindowHost *host = dna.host())
        host->addChildWindow(view, QSize(820, 620), false, ChildSize::outer);
    else
        view->show();
    return view;
}

} // namespace basepad::ui
