#pragma once
#include <string>

namespace basepad::ui {

class DnaWindow;
class ProteinWindow;
class SequenceWindow;

/// Connects and enables the sequence tools of a new DNA window: "转换" (reverse, reverse
/// complement, translations), "查找..." and "查找 ORF...", "移除载体序列" and "打印".
void installToolCommands(DnaWindow &w);
/// The protein window's "打印" and "查找...".
void installToolCommands(ProteinWindow &w);

/// The cut of the vector removal dialog after it closed: OK stores the entries as the frame's
/// remembered sites; the cut then runs with the remembered sites in both cases.
void applyVectorRemoval(DnaWindow &w, bool ok, const std::string &left, const std::string &right);

/// "翻译 六个框架...": the six frames of the selection (or the whole text) translated with
/// genetic-code table number table, each in a new protein window.
void translateInSixFrames(DnaWindow &w, int table);
/// "ORF 查找器 (六个框架)...": the ORF finder of w, not modal.
class OrfFinderDialog;
OrfFinderDialog *openOrfFinder(DnaWindow &w);

/// "打印" of a sequence window on the shared printer. False, after saying so, when the printer
/// could not start the job.
bool printSequenceWindow(SequenceWindow &w);

} // namespace basepad::ui
