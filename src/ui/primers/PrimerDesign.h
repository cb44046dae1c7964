#pragma once
#include <QObject>

#include "core/primers/PrimerParameters.h"
#include "core/primers/PrimerSearch.h"

namespace basepad::ui {

class DnaWindow;

/// What a DNA window keeps for primer design: its parameters, its last search region and
/// its row counters. A child of the window, so it goes when the window goes.
class PrimerDesign : public QObject {
    Q_OBJECT
public:
    explicit PrimerDesign(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("primerDesign")); }
    basepad::primers::PrimerParameters params;
    basepad::primers::PrimerSearchState search;

    /// The window's own set, created with the initial values when missing.
    static PrimerDesign &of(DnaWindow &w);
};

} // namespace basepad::ui
