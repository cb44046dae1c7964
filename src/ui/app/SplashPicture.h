#pragma once
#include <QIcon>
#include <QPixmap>

namespace basepad::ui {

/// The start-up picture, 558 x 268: a double helix on a dark blue ground with the program's name.
QPixmap drawSplashPicture();

/// The program's icon, the splash picture's helix on its blue ground in a rounded square, drawn at
/// the sizes title bars, task bars and window lists ask for.
QIcon drawApplicationIcon();

} // namespace basepad::ui
