#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "core/primers/PrimerParameters.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace basepad::ui {

/// "PCR 参数设置": the primer design parameters of one DNA window.
class PrimerParametersDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrimerParametersDialog(QWidget *parent = nullptr);

    QLineEdit *trisEdit, *saltEdit, *primerConcEdit;                  // buffer: Tris-HCl, K(Na)Cl, primer
    QLineEdit *productLengthEdit, *targetTmEdit, *tmToleranceEdit, *dimerEdit, *hairpinEdit, *lengthEdit; // product, Tm, +/-, dimer, hairpin, length
    QLineEdit *gcEdit, *specificityEdit;                           // GC, 3'-end specificity
    QRadioButton *selectedRegionRadio, *wholeSequenceRadio;          // selected region / whole sequence
    QRadioButton *highStabilityRadio, *mediumStabilityRadio;          // 3'-end stability high / medium
    QPushButton *startButton, *cancelButton, *standardButton;           // start, cancel, standard conditions

    /// True when the DNA window that opened the dialog has text selected ("标准条件" asks it).
    std::function<bool()> ownerHasSelection;

    void fillFields(const basepad::primers::PrimerParameters &p);
    void applyPreset(basepad::primers::PrimerPreset preset);
    void setRegionChoice(bool wholeSequence);
    /// Reads every field into p. When a field does not read, returns its text and leaves p as it was.
    std::optional<QString> readFields(basepad::primers::PrimerParameters &p) const;

public slots:
    void useStandardConditions();
    void chooseSelectedRegion();
    void chooseWholeSequence();
    void chooseHighStability();
    void chooseMediumStability();
};

} // namespace basepad::ui
