#pragma once
#include "core/figures/Figure.h"

#include <QString>

class QPainter;

namespace basepad::ui {

/// Paints a core figure with Qt: the one drawing routine behind the screen views and printing.
/// The painter's transform maps figure pixels.
void paintFigure(QPainter &painter, const figures::Figure &figure);

/// Writes the figure to path in the format of its extension (.svg, .pdf, .png) with the core's
/// writers. False when the extension is unknown or the file cannot be written.
bool exportFigure(const figures::Figure &figure, const QString &path);

} // namespace basepad::ui
