#pragma once
#include <QDialog>
#include <QListWidget>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace basepad::ui {

/// A list that takes drops only from one partner list and hands them to a handler.
class InputDropList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    QListWidget *partner = nullptr;

signals:
    void droppedFromPartner();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

/// The input chooser of the alignment window: browse folders, pick sequence files. It adds to and
/// removes from the owner's file list directly, keeping it parallel to the chosen list.
class AlignmentInputDialog : public QDialog {
    Q_OBJECT
public:
    AlignmentInputDialog(std::vector<std::string> &fileList, QWidget *parent = nullptr);

    /// Shows the files of `folder` that match the current mask.
    void setDirectory(const QString &folder);
    QString directory() const { return directory_; }

    QComboBox *DriveComboBox1 = nullptr;
    QListWidget *DirectoryListBox1 = nullptr;
    InputDropList *FileListBox1 = nullptr;
    QComboBox *FilterComboBox1 = nullptr;
    InputDropList *ListBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr,
                *Button6 = nullptr;

    /// Whether a list accepts a drag that started in `source`.
    bool ListBox1DragOver(QObject *source) const { return source == FileListBox1; }
    bool FileListBox1DragOver(QObject *source) const { return source == ListBox1; }

public slots:
    void Button4Click(); ///< add the selected files
    void Button2Click(); ///< add every file
    void Button5Click(); ///< remove the selected chosen entries
    void Button3Click(); ///< remove every chosen entry
    void Button6Click(); ///< close without the result OK
    void RadioButton1Click();
    void RadioButton2Click();
    void FilterComboBox1Change(int index);
    void FileListBox1DblClick(QListWidgetItem *item);
    void FileListBox1DragDrop(QObject *source);
    void ListBox1DragDrop(QObject *source);

private:
    void addFile(const QString &name);
    void fillFolders();
    void fillFiles();

    std::vector<std::string> &fileList_;
    QString directory_;
    QString mask_ = QStringLiteral("*.pro");
};

} // namespace basepad::ui
