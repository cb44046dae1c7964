#pragma once
#include <QDialog>

class QListWidget;

namespace basepad::ui {

class SequenceWindow;

/// "其他记录...": the records of the window's file, one per row ("2  name"); the chosen record
/// opens in a window of its own.
class RecordsChooser : public QDialog {
    Q_OBJECT
public:
    explicit RecordsChooser(SequenceWindow &window, QWidget *parent = nullptr);

    QListWidget *list = nullptr;
};

/// Asks for a record of w's file and opens it in a new window.
void chooseOtherRecord(SequenceWindow &w);

} // namespace basepad::ui
