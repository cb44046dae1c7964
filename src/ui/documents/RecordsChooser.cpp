/*
 * Lists the records of a window's file in a dialog, one row each. A row holds the record's number
 * counted from 1, its name, and, where a summary exists, its length in bp or aa and its
 * description. chooseOtherRecord runs the dialog modally and passes the chosen 0-based row to the
 * window's openRecord. A double-click accepts the dialog the same way OK does.
 */
#include "ui/documents/RecordsChooser.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/UiText.h"
#include "ui/documents/SequenceWindow.h"

namespace basepad::ui {

RecordsChooser::RecordsChooser(SequenceWindow &window, QWidget *parent) : QDialog(parent) {
    setWindowTitle(trUi("其他记录"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("recordList"));
    const auto &names = window.recordNames();
    const auto &summaries = window.recordSummaries();
    const QString unit = window.kind() == SeqKind::Dna ? QStringLiteral("bp") : QStringLiteral("aa");
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Rows are numbered from 1 while indices start at 0: record 0 shows as "1  name".
        QString row = QStringLiteral("%1  %2").arg(i + 1).arg(QString::fromStdString(names[i]));
        // Each record's length and definition tell records of similar names apart.
        if (i < summaries.size()) {
            row += QStringLiteral("  %1 %2").arg(summaries[i].length).arg(unit);
            if (!summaries[i].description.empty())
                row += QStringLiteral("  ") + QString::fromStdString(summaries[i].description);
        }
        list->addItem(row);
    }
    // The window's own record is where the list starts, as the others are what is asked for.
    list->setCurrentRow(static_cast<int>(window.recordIndex()));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // In the interface's language, not the platform's.
    buttons->button(QDialogButtonBox::Ok)->setText(trUi("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(trUi("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(360, 300);
}

void chooseOtherRecord(SequenceWindow &w) {
    RecordsChooser chooser(w, &w);
    // currentRow is -1 when no row is current, for example in an empty list, and then nothing
    // opens. Otherwise the row equals the record index.
    if (chooser.exec() == QDialog::Accepted && chooser.list->currentRow() >= 0)
        w.openRecord(static_cast<std::size_t>(chooser.list->currentRow()));
}

} // namespace basepad::ui
