#pragma once
#include <QDialog>
#include <cstddef>

class QLineEdit;

namespace basepad::ui {

class WindowHost;

/// "查找蛋白质序列": finds a pattern in the current protein window (whichever window opened it).
class ProteinFindDialog : public QDialog {
    Q_OBJECT
public:
    /// host: the frame whose current window is searched.
    explicit ProteinFindDialog(WindowHost *host, QWidget *parent = nullptr);

    QLineEdit *entryEdit = nullptr;
    std::size_t FindNextStart = 1;

public slots:
    void find(); ///< Find from the first residue
    void findNext(); ///< Find next, one past the start of the last match
    void cancel(); ///< Cancel

private:
    WindowHost *host_;
    void search(std::size_t start, const QString &caption, const QString &notFound);
};

} // namespace basepad::ui
