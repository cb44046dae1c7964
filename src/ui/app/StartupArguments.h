#pragma once
#include <QString>
#include <QStringList>

namespace basepad::ui {

/// What the desktop program was asked to open. Qt is given none of the arguments, so that a file named
/// like one of its options ("-reverse", "-style") is opened as a file; "--" ends the program's own
/// options, so "basepad -- --align" opens a file named "--align" ("./--align" does too).
struct StartupArguments {
    QString alignFile; ///< "--align FILE": an alignment window opens FILE
    bool hasAlignFile = false;
    QStringList files; ///< the files to open, in order
};

StartupArguments parseStartupArguments(const QStringList &arguments);

} // namespace basepad::ui
