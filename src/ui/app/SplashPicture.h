#pragma once
#include <QPixmap>

namespace basepad::ui {

/// The start-up picture, 558 x 268: a double helix on a dark blue ground with the program's name.
QPixmap drawSplashPicture();

} // namespace basepad::ui
