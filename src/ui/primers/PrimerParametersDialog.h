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

    QLineEdit *Edit1, *Edit2, *Edit12;                  // buffer: Tris-HCl, K(Na)Cl, primer
    QLineEdit *Edit3, *Edit4, *Edit6, *Edit5, *Edit7, *Edit10; // product, Tm, +/-, dimer, hairpin, length
    QLineEdit *Edit8, *Edit9;                           // GC, 3'-end specificity
    QRadioButton *RadioButton1, *RadioButton2;          // selected region / whole sequence
    QRadioButton *RadioButton3, *RadioButton4;          // 3'-end stability high / medium
    QPushButton *Button1, *Button2, *Button3;           // start, cancel, standard conditions

    /// True when the DNA window that opened the dialog has text selected ("标准条件" asks it).
    std::function<bool()> ownerHasSelection;

    void fillFields(const basepad::primers::PrimerParameters &p);
    void applyPreset(basepad::primers::PrimerPreset preset);
    void setRegionChoice(bool wholeSequence);
    /// Reads every field into p. When a field does not read, returns its text and leaves p as it was.
    std::optional<QString> readFields(basepad::primers::PrimerParameters &p) const;

public slots:
    void Button3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
};

} // namespace basepad::ui
