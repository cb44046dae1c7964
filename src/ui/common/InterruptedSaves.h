#pragma once

class QWidget;

namespace basepad::ui {

/// Asks, for each save in place that a killed run left unfinished, "A save of FILE was interrupted;
/// restore the saved copy?": Yes writes the copy over the file, No drops the copy. A restore that fails
/// says so and keeps the copy for the next start.
void offerInterruptedSaves(QWidget *parent);

} // namespace basepad::ui
