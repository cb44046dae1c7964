#pragma once
#include <QString>

namespace basepad::ui {

class DnaWindow;

enum class ExportFormat { Fasta, GenBank };

/// Writes the DNA window's text as one record in format: the record's name and description, the
/// window's topology and its features as they stand after the edits. The native file and the
/// window's file name stay as they are. False, after saying so, when the file could not be written.
bool exportRecord(DnaWindow &w, const QString &path, ExportFormat format);

/// "导出 GenBank..." / "导出 FASTA...": asks for the path, then exports.
void askAndExportRecord(DnaWindow &w, ExportFormat format);

} // namespace basepad::ui
