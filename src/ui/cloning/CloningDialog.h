#pragma once
#include <QDialog>
#include <QPointer>
#include <vector>

#include "core/cloning/Products.h"
#include "core/restriction/EnzymeSets.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTreeWidget;

namespace basepad::ui {

class DnaWindow;

/// One reaction of the "克隆" menu: PCR on a template, restriction cloning of a vector and an
/// insert, or an assembly of fragments. The parts come from open DNA windows or files; "运行"
/// lists the products (length, topology, junctions, checksum) and "在新窗口中打开" opens the chosen
/// one as a new DNA window with its features.
class CloningDialog : public QDialog {
    Q_OBJECT
public:
    enum class Reaction { Pcr, RestrictionCloning, Assembly };

    CloningDialog(Reaction reaction, DnaWindow &window, QWidget *parent = nullptr);

    /// Adds a DNA window's record (its text, topology and features) as the next part.
    void addWindowPart(DnaWindow &window);
    /// Adds the first record of a sequence file as the next part; false when it cannot be read.
    bool addFilePart(const QString &path);
    /// Runs the reaction on the parts and lists its products; a refusal goes to the message line.
    void run();
    /// Opens product row in a new DNA window; nullptr when there is no such row or no frame.
    DnaWindow *openProduct(int row);

    const std::vector<basepad::CloningProduct> &products() const { return products_; }

    QListWidget *partList = nullptr;
    QComboBox *openWindows = nullptr;
    QComboBox *enzymeSet = nullptr;
    QLineEdit *forwardPrimer = nullptr, *reversePrimer = nullptr; ///< PCR
    QSpinBox *minimum = nullptr;                                  ///< PCR: anneal; assembly: overlap
    QLineEdit *vectorEnzymes = nullptr, *insertEnzymes = nullptr; ///< restriction cloning
    QComboBox *method = nullptr;                                  ///< assembly: overlap or golden-gate
    QLineEdit *assemblyEnzyme = nullptr;                          ///< assembly: the Type IIS enzyme
    QTreeWidget *productList = nullptr;
    QLabel *message = nullptr;

private:
    void fillOpenWindows();
    std::vector<const basepad::RestrictionEnzyme *> enzymesFrom(const QLineEdit *field, bool &ok);

    Reaction reaction_;
    QPointer<DnaWindow> window_;
    std::vector<basepad::CloningPart> parts_;
    std::vector<basepad::CloningProduct> products_;
    std::vector<QPointer<DnaWindow>> windows_;
};

} // namespace basepad::ui
