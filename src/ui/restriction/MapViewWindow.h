#pragma once
#include <QFutureWatcher>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "core/documents/Features.h"
#include "core/figures/MapFigure.h"
#include "ui/common/ChildWindows.h"

class QAction;
class QCheckBox;
class QComboBox;
class QMenuBar;
class QScrollArea;
class QSpinBox;
class QTimer;

namespace basepad::ui {

class DnaWindow;
class MapViewCanvas;

/// The map view's menu items.
struct MapViewActions {
    QAction *exportFigure = nullptr, *print = nullptr, *close = nullptr;
    QAction *zoomIn = nullptr, *zoomOut = nullptr;
};

/// The graphical map of one DNA window's sequence: a circle or a line with the cuts of the chosen
/// enzymes, the features and the ORFs. A click on a site or a feature selects it in the DNA window
/// and brings that window forward. The map follows the DNA window's edits and topology; it is laid
/// out off the interface thread, so that a genome with every enzyme never holds the window up. Its
/// menus go into the frame's menu bar.
class MapViewWindow : public QWidget, public FrameMenus {
    Q_OBJECT
public:
    explicit MapViewWindow(DnaWindow &dna, QWidget *parent = nullptr);
    ~MapViewWindow() override;

    const MapViewActions &actions() const { return actions_; }
    /// The map last laid out (empty until the first layout is done).
    const figures::MapFigure &map() const;
    double zoom() const { return zoom_; }
    DnaWindow *dnaWindow() const { return dna_; }
    /// True while a layout runs or waits: map() is not yet what the settings ask for.
    bool isLayingOut() const;
    QList<QAction *> menuBarActions() const override;

    QComboBox *enzymeChoice = nullptr; ///< unique cutters or all
    QSpinBox *orfMinimum = nullptr;    ///< codons; 0 draws no ORFs
    QCheckBox *showFeatures = nullptr;
    MapViewCanvas *canvas = nullptr;
    QScrollArea *scrollArea = nullptr;

public slots:
    /// Reads the DNA window again (text, topology, features) and lays the map out anew.
    void rebuild();
    void zoomIn();
    void zoomOut();
    void exportAs();
    void print();
    /// Selects what a hit stands for in the DNA window, if that window is still open.
    void selectInDna(const basepad::figures::MapHit &hit);

signals:
    /// A layout asked for is on the canvas.
    void mapShown();

private:
    void relayout();
    void startLayout();
    void layoutDone();

    QPointer<DnaWindow> dna_;
    std::string sequence_;
    bool circular_ = false;
    std::vector<Feature> features_;
    std::string title_;
    double zoom_ = 1.0;
    QMenuBar *menuBar_ = nullptr;
    QTimer *followEdits_ = nullptr;
    MapViewActions actions_;
    QFutureWatcher<figures::MapFigure> *layout_ = nullptr;
    bool layoutPending_ = false; ///< a layout runs, or its result is not yet on the canvas
    bool layoutAgain_ = false;   ///< the settings changed while a layout ran
};

/// Opens a map view of the DNA window's sequence as a child of its frame, or brings forward the one
/// already open for that window.
MapViewWindow *openMapView(DnaWindow &dna);

} // namespace basepad::ui
