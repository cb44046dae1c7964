#pragma once
#include <QDialog>
#include <QList>
#include <QRect>
#include <QSize>

class QLineEdit;
class QPushButton;

namespace basepad::ui {

/// Where a two-field dialog with a fixed size puts its widgets, one rectangle per prompt line.
struct TwoFieldGeometry {
    QSize size;
    QList<QRect> promptLines;
    QRect firstLabel, firstEdit, secondLabel, secondEdit, ok;
};

/// A dialog that asks for two entries under a prompt and closes with its one button. With a
/// geometry it has that fixed size and layout; without one, its layouts size it. A prompt line
/// break starts a new label; an empty prompt shows none.
class TwoFieldDialog : public QDialog {
    Q_OBJECT
public:
    TwoFieldDialog(const QString &title, const QString &prompt, const QString &firstLabel, const QString &secondLabel,
                   const TwoFieldGeometry *geometry = nullptr, QWidget *parent = nullptr);

    QLineEdit *firstEdit = nullptr;
    QLineEdit *secondEdit = nullptr;
    QPushButton *okButton = nullptr; ///< "确定" unless the dialog renames it; accepts
};

} // namespace basepad::ui
