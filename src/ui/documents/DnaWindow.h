#pragma once
#include "core/documents/SequenceRecords.h"
#include "ui/documents/SequenceWindow.h"

namespace basepad::ui {

class FeatureListView;

/// The DNA window's menu items.
struct DnaWindowActions : SequenceWindowActions {
    QAction *importGenbank = nullptr, *importFasta = nullptr, *importDnaStar = nullptr;
    QAction *removeVector = nullptr, *clear = nullptr, *selectRange = nullptr, *selectAll = nullptr;
    QAction *toUpperCase = nullptr, *toLowerCase = nullptr, *find = nullptr, *findOrf = nullptr;
    QAction *reverse = nullptr, *reverseComplement = nullptr;
    QAction *translateOneFrame = nullptr, *translateThreeFrames = nullptr;
    QAction *openRestrictionMap = nullptr;
    QAction *openMapView = nullptr; ///< the graphical map
    QAction *startPrimerSearch = nullptr, *editPrimerParameters = nullptr;
    QAction *useStandardPreset = nullptr, *useHighStringency = nullptr, *useLowStringency = nullptr;
    QAction *evaluatePrimer = nullptr;
    QAction *circular = nullptr; ///< checked while the sequence is circular
    QAction *exportGenBank = nullptr, *exportFasta = nullptr;
    QAction *findOrfsSixFrames = nullptr, *translateSixFrames = nullptr;
    QAction *cloningPcr = nullptr, *cloningRestriction = nullptr, *cloningAssembly = nullptr; ///< "克隆"
    QAction *openProteinFile = nullptr; ///< a protein file, into a protein window
};

/// The DNA window: one DNA sequence with its editing, selection and file commands
/// and the menus from which the DNA tools start.
class DnaWindow : public basepad::ui::SequenceWindow {
    Q_OBJECT
public:
    explicit DnaWindow(WindowHost *host = nullptr, QWidget *parent = nullptr);

    const DnaWindowActions &actions() const override { return actions_; }

    /// "Select from ... to" with the two entry texts: a bad entry shows the platform's
    /// invalid-integer message and changes nothing. False when nothing was changed.
    bool applySelectFromTo(const QString &from, const QString &to);

    /// The record's features, kept through edits that do not cut them.
    FeatureListView *featureList() const { return featureList_; }
    bool isCircular() const;
    /// Shows the topology in the status bar and in the "环状序列" item.
    void setCircular(bool circular);
    /// The DEFINITION, DE or FASTA title text of the record the window read.
    const std::string &recordDescription() const { return recordDescription_; }
    /// What the record said of itself (molecule, division, date, accession, source, ...), for export.
    const basepad::RecordMetadata &recordMetadata() const { return recordMetadata_; }

public slots:
    void newWindow();
    void importSequenceFile();
    /// Asks for a protein file and opens it in a protein window of its own.
    void openProteinFile();
    void clear();
    void selectRange();
    void selectAll();
    void toUpperCase();
    void toLowerCase();

protected:
    basepad::ui::SequenceWindow *newWindowOfSameKind() override;
    void recordRead(const basepad::SequenceRecord &record) override;

private:
    void changeCase(bool upper);

    DnaWindowActions actions_;
    FeatureListView *featureList_ = nullptr;
    QLabel *topologyLabel_ = nullptr;
    std::string recordDescription_;
    basepad::RecordMetadata recordMetadata_;
};

} // namespace basepad::ui
