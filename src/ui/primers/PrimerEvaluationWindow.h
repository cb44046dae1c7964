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

    QLineEdit *Edit1;
    QLabel *Label9, *Label7, *Label11, *Label13, *Label15, *Label17, *Label3, *Label5, *Label26, *Label29;
    QPushButton *Button1, *Button2, *Button3;

public slots:
    void Button1Click(); ///< paste
    void Button2Click(); ///< evaluate
    void Button3Click(); ///< close
};

} // namespace basepad::ui
