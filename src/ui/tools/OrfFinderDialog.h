#pragma once
#include <QDialog>
#include <QPointer>
#include <vector>

#include "core/tools/SixFrameOrfs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTreeWidget;

namespace basepad::ui {

class DnaWindow;

/// The numbered genetic-code tables as "1. Standard; SGC0", in table order, with their numbers.
std::vector<std::pair<int, QString>> geneticCodeChoices();

/// The ORF finder: every ORF on six frames of a DNA window's text with the chosen minimum length,
/// strands, genetic code and start codons, one row each (frame, strand, from, to, length in codons); choosing a
/// row selects the ORF in the window.
class OrfFinderDialog : public QDialog {
    Q_OBJECT
public:
    OrfFinderDialog(DnaWindow &window, QWidget *parent = nullptr);

    /// Searches the window's whole text with the dialog's settings and fills the list.
    void search();
    /// Selects the ORF of list row row in the window. An ORF across the origin is selected from
    /// its start codon to the end of the text it runs into first.
    void selectRow(int row);

    QSpinBox *minCodons = nullptr;
    QCheckBox *plusStrand = nullptr, *minusStrand = nullptr, *circular = nullptr;
    QComboBox *codeTable = nullptr;
    QComboBox *startCodons = nullptr; ///< ATG alone (the default) or every start codon of the table
    QTreeWidget *list = nullptr;
    QLabel *countLabel = nullptr;

private:
    QPointer<DnaWindow> window_;
    std::vector<basepad::ReadingFrame> orfs_;
    std::size_t searchedLength_ = 0;
};

} // namespace basepad::ui
