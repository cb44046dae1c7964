#pragma once
#include <QDialog>
#include <QListWidget>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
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
    /// Remembers the folder shown, where the next chooser of the program starts.
    ~AlignmentInputDialog() override;

    /// Shows the files of `folder` that match the current mask.
    void setDirectory(const QString &folder);
    QString directory() const { return directory_; }

    QComboBox *rootBox = nullptr;
    QLineEdit *pathEdit = nullptr; ///< the folder shown; a typed folder and Enter goes there
    QListWidget *folderList = nullptr;
    InputDropList *folderFiles = nullptr;
    QComboBox *filterBox = nullptr;
    InputDropList *chosenFiles = nullptr;
    QRadioButton *dnaRadio = nullptr;
    QRadioButton *proteinRadio = nullptr;
    QPushButton *runButton = nullptr, *addAllButton = nullptr, *removeAllButton = nullptr, *addButton = nullptr, *removeButton = nullptr,
                *closeButton = nullptr;

    /// Whether a list accepts a drag that started in `source`.
    bool chosenFilesAccept(QObject *source) const { return source == folderFiles; }
    bool folderFilesAccept(QObject *source) const { return source == chosenFiles; }

public slots:
    void addSelected(); ///< add the selected files
    void addAll(); ///< add every file
    void removeSelected(); ///< remove the selected chosen entries
    void removeAll(); ///< remove every chosen entry
    void closeDialog(); ///< close without the result OK
    void chooseDna();
    void chooseProtein();
    void filterChanged(int index);
    void folderFileDoubleClicked(QListWidgetItem *item);
    void dropOnFolderFiles(QObject *source);
    void dropOnChosenFiles(QObject *source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addFile(const QString &name);
    void openFolderItem(QListWidgetItem *item);
    /// Enter in the path field: a folder (absolute, relative to the one shown, or under "~") or a file in one.
    void goToTypedPath(QString typed);
    void fillFolders();
    void fillFiles();

    std::vector<std::string> &fileList_;
    QString directory_;
    QString mask_ = QStringLiteral("*.pro");
};

} // namespace basepad::ui
