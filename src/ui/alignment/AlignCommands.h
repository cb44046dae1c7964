#pragma once

namespace basepad::ui {
class SequenceWindow;

/// Connects and enables "序列比对" of a DNA or protein window: it opens an alignment window
/// owned by that window.
void installAlignCommands(basepad::ui::SequenceWindow &w);

} // namespace basepad::ui
