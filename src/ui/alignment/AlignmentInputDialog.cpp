/*
 * Shows a folder browser in which the user picks sequence files into a chosen list, while the
 * caller's vector is edited in step. setDirectory is the one way to change the folder shown: it
 * canonicalizes the path, updates the path field, and refills the folder list and the file list
 * under the current mask. Add buttons, double clicks and drags from folderFiles all end in
 * addFile. That call appends the shown name to chosenFiles and the full native path to fileList_
 * at the same position, and removals erase by that same position. The folder shown is kept in a
 * function static when the dialog is destroyed, and the next dialog starts there.
 */
#include "ui/alignment/AlignmentInputDialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QDir>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"

namespace basepad::ui {

namespace {

// The filter chooser's entries as "name|mask" pairs, in order.
// Names hold %1 for the native file name.
const char *const kProteinFilesName = "%1 Protein files";
const char *const kDnaFilesName = "%1 DNA files";
// filterChanged compares the shown text of the first two entries with withNativeName of these same
// names to set the radio buttons, so the text must stay shared through the two constants.
const char *const kFilters[][2] = {
    {kProteinFilesName, "*.pro"},
    {kDnaFilesName, "*.dna"},
    {"All files(*.*)", "*.*"},
};

/// The folder the last chooser showed when it went; the next one starts there.
QString &lastFolder() {
    // A single value for the whole process; it stays empty until the first dialog is destroyed.
    static QString folder;
    return folder;
}

// Only key presses count, and both the main Return key and the keypad Enter key.
bool isEnter(const QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Drags from anywhere but the partner are ignored, including drags inside this same list, so items
// cannot be reordered or moved within one list.
void InputDropList::dragEnterEvent(QDragEnterEvent *event) {
    if (partner && event->source() == partner) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Every move is tested again with the same rule; otherwise the list's default handling would
// decide over its own area.
void InputDropList::dragMoveEvent(QDragMoveEvent *event) {
    if (partner && event->source() == partner) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The base class drop handling is not called, so the drop itself inserts no item. What the lists
// hold changes only in the dialog slots connected to droppedFromPartner.
void InputDropList::dropEvent(QDropEvent *event) {
    if (!partner || event->source() != partner) {
        event->ignore();
        return;
    }
    // Copy, never move: the handlers decide what the two lists hold.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The signal carries no source; each connection in the dialog supplies the partner list
    // itself.
    emit droppedFromPartner();
}

// fileList_ is a reference, so the vector must outlive the dialog. setDirectory runs last because
// it fills widgets built before it and reads mask_.
AlignmentInputDialog::AlignmentInputDialog(std::vector<std::string> &fileList, QWidget *parent) : QDialog(parent), fileList_(fileList) {
    setWindowTitle(trUi("序列比对"));
    resize(408, 408);

    rootBox = new QComboBox(this);
    rootBox->setObjectName(QStringLiteral("rootBox"));
    // No drive letters here: the roots of the file system and the home folder.
    for (const QFileInfo &root : QDir::drives())
        rootBox->addItem(QDir::toNativeSeparators(root.absoluteFilePath()), root.absoluteFilePath());
    rootBox->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
    // The home folder, the last entry added, is preselected. The box is not updated when
    // setDirectory is later called from elsewhere.
    rootBox->setCurrentIndex(rootBox->count() - 1);

    pathEdit = new QLineEdit(this);
    pathEdit->setObjectName(QStringLiteral("pathEdit"));
    // The completer offers folders only: files are filtered out, and the empty root path makes the
    // model cover the whole file system.
    auto *folders = new QFileSystemModel(this);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders->setRootPath(QString());
    auto *completer = new QCompleter(folders, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    pathEdit->setCompleter(completer);
    // Lets eventFilter catch Enter before the default button does.
    pathEdit->installEventFilter(this);

    folderList = new QListWidget(this);
    folderList->setObjectName(QStringLiteral("folderList"));
    folderList->installEventFilter(this);

    folderFiles = new InputDropList(this);
    folderFiles->setObjectName(QStringLiteral("folderFiles"));
    folderFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);

    filterBox = new QComboBox(this);
    filterBox->setObjectName(QStringLiteral("filterBox"));
    // The item text is the shown name and the data is the mask that filterChanged copies into
    // mask_. The default mask_ of "*.pro" matches entry 0, which is the entry first shown.
    for (const auto &f : kFilters)
        filterBox->addItem(withNativeName(f[0]), QString::fromUtf8(f[1]));

    chosenFiles = new InputDropList(this);
    chosenFiles->setObjectName(QStringLiteral("chosenFiles"));
    chosenFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Each list can both start drags and take drops, with copy as the default. The partner links
    // below restrict drops to drags from the other list.
    for (InputDropList *list : {folderFiles, chosenFiles}) {
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setDefaultDropAction(Qt::CopyAction);
        list->setAcceptDrops(true);
    }
    folderFiles->partner = chosenFiles;
    chosenFiles->partner = folderFiles;

    dnaRadio = new QRadioButton(QStringLiteral("DNAs"), this);
    proteinRadio = new QRadioButton(trUi("蛋白质"), this);
    dnaRadio->setAutoExclusive(false); // "All files" unchecks both
    proteinRadio->setAutoExclusive(false);
    // Protein is checked to agree with the default filter entry and mask_.
    proteinRadio->setChecked(true);

    addButton = new QPushButton(trUi("添加"), this);
    addAllButton = new QPushButton(trUi("添加所有"), this);
    removeButton = new QPushButton(trUi("移除"), this);
    removeAllButton = new QPushButton(trUi("移除所有"), this);
    runButton = new QPushButton(trUi("执行"), this);
    closeButton = new QPushButton(trUi("关闭"), this);
    // Enter in any other widget accepts the dialog; eventFilter keeps the path field and the
    // folder list out of this.
    runButton->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(pathEdit, 0, 0, 1, 2);
    grid->addWidget(rootBox, 1, 0);
    grid->addWidget(filterBox, 1, 1);
    grid->addWidget(folderList, 2, 0);
    grid->addWidget(folderFiles, 2, 1);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(dnaRadio);
    kinds->addWidget(proteinRadio);
    kinds->addStretch();
    grid->addLayout(kinds, 3, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {addButton, addAllButton, removeButton, removeAllButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(runButton);
    buttons->addWidget(closeButton);
    grid->addWidget(chosenFiles, 4, 0);
    grid->addLayout(buttons, 4, 1);

    connect(addButton, &QPushButton::clicked, this, &AlignmentInputDialog::addSelected);
    connect(addAllButton, &QPushButton::clicked, this, &AlignmentInputDialog::addAll);
    connect(removeButton, &QPushButton::clicked, this, &AlignmentInputDialog::removeSelected);
    connect(removeAllButton, &QPushButton::clicked, this, &AlignmentInputDialog::removeAll);
    // fileList_ is edited as the user adds and removes, so the vector holds the same entries
    // whether the dialog ends by Run or Close; only the result code differs.
    connect(runButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &AlignmentInputDialog::closeDialog);
    connect(dnaRadio, &QRadioButton::clicked, this, &AlignmentInputDialog::chooseDna);
    connect(proteinRadio, &QRadioButton::clicked, this, &AlignmentInputDialog::chooseProtein);
    // Connected after the items were added, so filling the box does not call filterChanged.
    connect(filterBox, &QComboBox::currentIndexChanged, this, &AlignmentInputDialog::filterChanged);
    connect(folderFiles, &QListWidget::itemDoubleClicked, this, &AlignmentInputDialog::folderFileDoubleClicked);
    // A drop acts on the current selection of the source list. Dropping chosen entries on
    // folderFiles removes them; dropping folder files on chosenFiles adds them.
    connect(folderFiles, &InputDropList::droppedFromPartner, this, [this] { dropOnFolderFiles(chosenFiles); });
    connect(chosenFiles, &InputDropList::droppedFromPartner, this, [this] { dropOnChosenFiles(folderFiles); });
    // activated fires even when the same entry is picked again, so choosing the shown root again
    // still navigates to it.
    connect(rootBox, &QComboBox::activated, this,
            [this](int index) { setDirectory(rootBox->itemData(index).toString()); });
    connect(folderList, &QListWidget::itemActivated, this, &AlignmentInputDialog::openFolderItem);

    // A remembered folder that no longer exists is skipped, and the current path is used instead.
    const QString last = lastFolder();
    // The folder Basepad was started in, where the user's files usually are.
    setDirectory(!last.isEmpty() && QDir(last).exists() ? last : QDir::currentPath());
}

// Stores the canonical folder shown for the next dialog.
AlignmentInputDialog::~AlignmentInputDialog() { lastFolder() = directory_; }

bool AlignmentInputDialog::eventFilter(QObject *watched, QEvent *event) {
    // Enter in the path field or the folder list goes to a folder; it must not reach the default
    // button, which would close the chooser with nothing chosen.
    if (watched == pathEdit && isEnter(event)) {
        // Hides the completion popup so it does not stay open over the new folder.
        if (pathEdit->completer() && pathEdit->completer()->popup()->isVisible())
            pathEdit->completer()->popup()->hide();
        // Surrounding spaces are trimmed, and native separators become forward slashes before
        // resolving.
        goToTypedPath(QDir::fromNativeSeparators(pathEdit->text().trimmed()));
        pathEdit->setText(QDir::toNativeSeparators(directory_)); // a folder that is not there: back to the shown one
        return true;
    }
    if (watched == folderList && isEnter(event)) {
        openFolderItem(folderList->currentItem());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Only "~" and "~/" are expanded, so "~/seq" becomes the home folder followed by "/seq". A name
// such as "~bob" is resolved relative to the folder shown, like any other relative path.
void AlignmentInputDialog::goToTypedPath(QString typed) {
    // "~" is the home folder; other relative paths start at the folder shown.
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    const QFileInfo info(QDir(directory_), typed);
    // For example, typing "a.pro" while /data is shown opens /data, and selects a.pro if the
    // current mask lists it.
    if (info.isFile()) {
        // A file: its folder, with the file selected in the list.
        setDirectory(info.absolutePath());
        for (int i = 0; i < folderFiles->count(); ++i)
            if (folderFiles->item(i)->text() == info.fileName())
                folderFiles->setCurrentRow(i);
        return;
    }
    // setDirectory ignores a path that does not exist, so a wrong entry leaves the folder
    // unchanged.
    setDirectory(info.absoluteFilePath());
}

// The data is ".", ".." or a subfolder name; setDirectory canonicalizes the joined path, so ".."
// becomes the parent and "." shows the same folder again.
void AlignmentInputDialog::openFolderItem(QListWidgetItem *item) {
    if (item)
        setDirectory(QDir(directory_).absoluteFilePath(item->data(Qt::UserRole).toString()));
}

// An empty or missing folder is ignored, and the last folder stays shown. canonicalPath resolves
// links and ".." steps, so directory_ holds an absolute path.
void AlignmentInputDialog::setDirectory(const QString &folder) {
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    directory_ = dir.canonicalPath();
    pathEdit->setText(QDir::toNativeSeparators(directory_));
    fillFolders();
    fillFiles();
}

// The list shows the open folder (data "."), then ".." unless at a root, then the subfolders
// sorted without regard to case. Hidden folders are left out, because the filter does not include
// QDir::Hidden.
void AlignmentInputDialog::fillFolders() {
    folderList->clear();
    QDir dir(directory_);
    // Folder names stand as they are, so that typing the first letters finds them; the icons tell
    // the open folder and its parent from the folders inside.
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon), closed = style()->standardIcon(QStyle::SP_DirIcon);
    auto add = [this](const QIcon &icon, const QString &shown, const QString &name) {
        auto *item = new QListWidgetItem(icon, shown, folderList);
        item->setData(Qt::UserRole, name);
    };
    // The whole path is in the path field; here the open folder's own name is enough.
    add(open, dir.isRoot() ? QDir::toNativeSeparators(directory_) : dir.dirName(), QStringLiteral("."));
    if (!dir.isRoot())
        add(open, QStringLiteral(".."), QStringLiteral(".."));
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(closed, name, name);
}

// Lists only the files matching mask_, sorted without regard to case; folders and hidden files are
// not included.
void AlignmentInputDialog::fillFiles() {
    folderFiles->clear();
    QDir dir(directory_);
    // "*.*" means every file, also those whose names hold no dot.
    const QString mask = mask_ == QStringLiteral("*.*") ? QStringLiteral("*") : mask_;
    const QStringList names = dir.entryList({mask}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    folderFiles->addItems(names);
}

// Adds no duplicate check, so the same file can appear twice. The full path is taken from the
// folder shown at the moment of adding.
void AlignmentInputDialog::addFile(const QString &name) {
    chosenFiles->addItem(name);
    fileList_.push_back(QDir::toNativeSeparators(QDir(directory_).filePath(name)).toStdString());
}

// Adds the selected files in list order; the selection stays as it was.
void AlignmentInputDialog::addSelected() {
    for (int i = 0; i < folderFiles->count(); ++i)
        if (folderFiles->item(i)->isSelected())
            addFile(folderFiles->item(i)->text());
}

// Selects every row first, so the folder list shows what was added, then adds each file. Files
// already chosen are added again.
void AlignmentInputDialog::addAll() {
    for (int i = 0; i < folderFiles->count(); ++i) {
        folderFiles->item(i)->setSelected(true);
        addFile(folderFiles->item(i)->text());
    }
}

// Relies on row i of chosenFiles matching fileList_[i], which addFile keeps by appending to both.
void AlignmentInputDialog::removeSelected() {
    // From the end, so that the positions still to remove stay valid in both lists.
    for (int i = chosenFiles->count() - 1; i >= 0; --i) {
        if (!chosenFiles->item(i)->isSelected())
            continue;
        delete chosenFiles->takeItem(i);
        // If the vector is shorter than the list, the row is removed from the list only.
        if (static_cast<std::size_t>(i) < fileList_.size())
            fileList_.erase(fileList_.begin() + i);
    }
}

void AlignmentInputDialog::removeAll() {
    chosenFiles->clear();
    fileList_.clear();
}

void AlignmentInputDialog::closeDialog() { reject(); }

// The two buttons are kept exclusive by hand. They change neither mask_ nor the filter box.
void AlignmentInputDialog::chooseDna() {
    dnaRadio->setChecked(true);
    proteinRadio->setChecked(false);
}

void AlignmentInputDialog::chooseProtein() {
    proteinRadio->setChecked(true);
    dnaRadio->setChecked(false);
}

// The index is -1 when the box is cleared. The "All files" entry matches neither name, so both
// radio buttons end up unchecked.
void AlignmentInputDialog::filterChanged(int index) {
    if (index < 0)
        return;
    const QString name = filterBox->itemText(index);
    proteinRadio->setChecked(name == withNativeName(kProteinFilesName));
    dnaRadio->setChecked(name == withNativeName(kDnaFilesName));
    mask_ = filterBox->itemData(index).toString();
    fillFiles();
}

// A null item falls back to the current row; with neither, nothing is added.
void AlignmentInputDialog::folderFileDoubleClicked(QListWidgetItem *item) {
    if (QListWidgetItem *current = item ? item : folderFiles->currentItem())
        addFile(current->text());
}

// Nothing is inserted into folderFiles; the drop only removes the selected chosen entries.
void AlignmentInputDialog::dropOnFolderFiles(QObject *source) {
    if (folderFilesAccept(source))
        removeSelected();
}

// The drop adds the selected folder files through addSelected, keeping fileList_ in step.
void AlignmentInputDialog::dropOnChosenFiles(QObject *source) {
    if (chosenFilesAccept(source))
        addSelected();
}

} // namespace basepad::ui
