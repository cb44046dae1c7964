#pragma once
#include "core/primers/PrimerParameters.h"
#include "ui/primers/PrimerDesign.h"

namespace basepad::ui {

class DnaWindow;

/// Shows the parameter dialog for w with the preset applied and, on "开始选择", opens a primer
/// list window and runs the search.
void runPrimerCommand(DnaWindow &w, basepad::primers::PrimerPreset preset);

/// Connects and enables the primer design items of a DNA window's "PCR 引物设计" menu.
void installPrimerCommands(DnaWindow &w);

} // namespace basepad::ui
