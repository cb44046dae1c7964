#pragma once
#include <QApplication>

namespace basepad::ui {

/// The program's application object: an event whose handling runs out of memory (a file or a result too
/// large) ends that command with the message "Out of memory"; the other windows and their work are
/// untouched, and the program goes on.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

/// Shows the out-of-memory message (what the guard shows) over parent.
void showOutOfMemory(QWidget *parent);

} // namespace basepad::ui
