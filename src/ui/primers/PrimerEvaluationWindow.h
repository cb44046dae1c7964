#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace basepad::ui {

/// "评估引物": the thermodynamics, end stability, dimer and hairpin of one typed primer.
class PrimerEvaluationWindow : public QWidget {
    Q_OBJECT
public:
    /// A window of its own (not a frame child), owned by the DNA window that opened it.
    explicit PrimerEvaluationWindow(QWidget *owner);

    QLineEdit *primerEdit;
    QLabel *dG37Value, *dHValue, *dSValue, *tmPcrValue, *tmProbeValue, *endStabilityValue, *dimerValue, *hairpinValue, *gcValue, *lengthValue;
    QPushButton *pasteButton, *evaluateButton, *closeButton;

public slots:
    void pastePrimer(); ///< paste
    void evaluate(); ///< evaluate
    void closeWindow(); ///< close
};

} // namespace basepad::ui
