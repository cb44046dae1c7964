#include "ui/alignment/AlignmentInputDialog.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace basepad::ui {

namespace {

// The filter chooser's entries as "name|mask" pairs, in order.
const char *const kFilters[][2] = {
    {"Seqlore Protein files", "*.pro"},
    {"Seqlore DNA files", "*.dna"},
    {"All files(*.*)", "*.*"},
};

} // namespace

void InputDropList::dragEnterEvent(QDragEnterEvent *event) {
    if (partner && event->source() == partner) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void InputDropList::dragMoveEvent(QDragMoveEvent *event) {
    if (partner && event->source() == partner) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void InputDropList::dropEvent(QDropEvent *event) {
    if (!partner || event->source() != partner) {
        event->ignore();
        return;
    }
    // Copy, never move: the handlers decide what the two lists hold.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit droppedFromPartner();
}

AlignmentInputDialog::AlignmentInputDialog(std::vector<std::string> &fileList, QWidget *parent) : QDialog(parent), fileList_(fileList) {
    setWindowTitle(QStringLiteral("序列比对"));
    resize(408, 408);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    // No drive letters here: the roots of the file system and the home folder.
    for (const QFileInfo &root : QDir::drives())
        DriveComboBox1->addItem(QDir::toNativeSeparators(root.absoluteFilePath()), root.absoluteFilePath());
    DriveComboBox1->addItem(QDir::toNativeSeparators(QDir::homePath()), QDir::homePath());
    DriveComboBox1->setCurrentIndex(DriveComboBox1->count() - 1);

    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));

    FileListBox1 = new InputDropList(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    FilterComboBox1 = new QComboBox(this);
    FilterComboBox1->setObjectName(QStringLiteral("FilterComboBox1"));
    for (const auto &f : kFilters)
        FilterComboBox1->addItem(QString::fromUtf8(f[0]), QString::fromUtf8(f[1]));

    ListBox1 = new InputDropList(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);

    for (InputDropList *list : {FileListBox1, ListBox1}) {
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setDefaultDropAction(Qt::CopyAction);
        list->setAcceptDrops(true);
    }
    FileListBox1->partner = ListBox1;
    ListBox1->partner = FileListBox1;

    RadioButton1 = new QRadioButton(QStringLiteral("DNAs"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("蛋白质"), this);
    RadioButton1->setAutoExclusive(false); // "All files" unchecks both
    RadioButton2->setAutoExclusive(false);
    RadioButton2->setChecked(true);

    Button4 = new QPushButton(QStringLiteral("添加"), this);
    Button2 = new QPushButton(QStringLiteral("添加所有"), this);
    Button5 = new QPushButton(QStringLiteral("移除"), this);
    Button3 = new QPushButton(QStringLiteral("移除所有"), this);
    Button1 = new QPushButton(QStringLiteral("执行"), this);
    Button6 = new QPushButton(QStringLiteral("关闭"), this);
    Button1->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(DriveComboBox1, 0, 0);
    grid->addWidget(FilterComboBox1, 0, 1);
    grid->addWidget(DirectoryListBox1, 1, 0);
    grid->addWidget(FileListBox1, 1, 1);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(RadioButton1);
    kinds->addWidget(RadioButton2);
    kinds->addStretch();
    grid->addLayout(kinds, 2, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {Button4, Button2, Button5, Button3})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button6);
    grid->addWidget(ListBox1, 3, 0);
    grid->addLayout(buttons, 3, 1);

    connect(Button4, &QPushButton::clicked, this, &AlignmentInputDialog::Button4Click);
    connect(Button2, &QPushButton::clicked, this, &AlignmentInputDialog::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &AlignmentInputDialog::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &AlignmentInputDialog::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button6, &QPushButton::clicked, this, &AlignmentInputDialog::Button6Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &AlignmentInputDialog::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &AlignmentInputDialog::RadioButton2Click);
    connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, &AlignmentInputDialog::FilterComboBox1Change);
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, &AlignmentInputDialog::FileListBox1DblClick);
    connect(FileListBox1, &InputDropList::droppedFromPartner, this, [this] { FileListBox1DragDrop(ListBox1); });
    connect(ListBox1, &InputDropList::droppedFromPartner, this, [this] { ListBox1DragDrop(FileListBox1); });
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int index) { setDirectory(DriveComboBox1->itemData(index).toString()); });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        setDirectory(QDir(directory_).absoluteFilePath(item->data(Qt::UserRole).toString()));
    });

    setDirectory(QDir::homePath());
}

void AlignmentInputDialog::setDirectory(const QString &folder) {
    QDir dir(folder);
    if (!dir.exists())
        return;
    directory_ = dir.canonicalPath();
    fillFolders();
    fillFiles();
}

void AlignmentInputDialog::fillFolders() {
    DirectoryListBox1->clear();
    QDir dir(directory_);
    auto add = [this](const QString &shown, const QString &name) {
        auto *item = new QListWidgetItem(shown, DirectoryListBox1);
        item->setData(Qt::UserRole, name);
    };
    add(QDir::toNativeSeparators(directory_), QStringLiteral("."));
    if (!dir.isRoot())
        add(QStringLiteral(".."), QStringLiteral(".."));
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(QStringLiteral("  ") + name, name);
}

void AlignmentInputDialog::fillFiles() {
    FileListBox1->clear();
    QDir dir(directory_);
    // "*.*" means every file, also those whose names hold no dot.
    const QString mask = mask_ == QStringLiteral("*.*") ? QStringLiteral("*") : mask_;
    const QStringList names = dir.entryList({mask}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(names);
}

void AlignmentInputDialog::addFile(const QString &name) {
    ListBox1->addItem(name);
    fileList_.push_back(QDir::toNativeSeparators(QDir(directory_).filePath(name)).toStdString());
}

void AlignmentInputDialog::Button4Click() {
    for (int i = 0; i < FileListBox1->count(); ++i)
        if (FileListBox1->item(i)->isSelected())
            addFile(FileListBox1->item(i)->text());
}

void AlignmentInputDialog::Button2Click() {
    for (int i = 0; i < FileListBox1->count(); ++i) {
        FileListBox1->item(i)->setSelected(true);
        addFile(FileListBox1->item(i)->text());
    }
}

void AlignmentInputDialog::Button5Click() {
    // From the end, so that the positions still to remove stay valid in both lists.
    for (int i = ListBox1->count() - 1; i >= 0; --i) {
        if (!ListBox1->item(i)->isSelected())
            continue;
        delete ListBox1->takeItem(i);
        if (static_cast<std::size_t>(i) < fileList_.size())
            fileList_.erase(fileList_.begin() + i);
    }
}

void AlignmentInputDialog::Button3Click() {
    ListBox1->clear();
    fileList_.clear();
}

void AlignmentInputDialog::Button6Click() { reject(); }

void AlignmentInputDialog::RadioButton1Click() {
    RadioButton1->setChecked(true);
    RadioButton2->setChecked(false);
}

void AlignmentInputDialog::RadioButton2Click() {
    RadioButton2->setChecked(true);
    RadioButton1->setChecked(false);
}

void AlignmentInputDialog::FilterComboBox1Change(int index) {
    if (index < 0)
        return;
    const QString name = FilterComboBox1->itemText(index);
    RadioButton2->setChecked(name == QStringLiteral("Seqlore Protein files"));
    RadioButton1->setChecked(name == QStringLiteral("Seqlore DNA files"));
    mask_ = FilterComboBox1->itemData(index).toString();
    fillFiles();
}

void AlignmentInputDialog::FileListBox1DblClick(QListWidgetItem *item) {
    if (QListWidgetItem *current = item ? item : FileListBox1->currentItem())
        addFile(current->text());
}

void AlignmentInputDialog::FileListBox1DragDrop(QObject *source) {
    if (FileListBox1DragOver(source))
        Button5Click();
}

void AlignmentInputDialog::ListBox1DragDrop(QObject *source) {
    if (ListBox1DragOver(source))
        Button4Click();
}

} // namespace basepad::ui
