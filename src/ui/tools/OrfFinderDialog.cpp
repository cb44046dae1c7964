/*
 * Builds the six-frame ORF finder and links its result list to a DNA window's selection. search
 * reads the controls into OrfOptions, runs findSixFrameOrfs over the window's whole text, keeps
 * the results in orfs_ and adds one row per result in the same order. selectRow relies on that
 * order to map a row index back to its ORF. searchedLength_ records the text length at search
 * time, and selectRow refuses to act once the window's text has a different length. window_ is a
 * QPointer, so if the DNA window is destroyed both methods return early.
 */
#include "ui/tools/OrfFinderDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/common/UiText.h"
#include "ui/documents/DnaWindow.h"

namespace basepad::ui {

// Asks for every table number from 1 to 64 and keeps only those geneticCode knows, in ascending
// order, each labelled "n. name".
std::vector<std::pair<int, QString>> geneticCodeChoices() {
    std::vector<std::pair<int, QString>> choices;
    // The published numbers run to the thirties with gaps; asking each is cheap.
    for (int n = 1; n <= 64; ++n)
        if (const auto code = geneticCode(n))
            choices.emplace_back(n, QStringLiteral("%1. %2").arg(n).arg(QString::fromLatin1(
                                        code->name.data(), static_cast<qsizetype>(code->name.size()))));
    return choices;
}

OrfFinderDialog::OrfFinderDialog(DnaWindow &window, QWidget *parent) : QDialog(parent), window_(&window) {
    setWindowTitle(trUi("ORF 查找器 (六个框架)"));
    minCodons = new QSpinBox(this);
    minCodons->setRange(1, 1000000);
    minCodons->setValue(30);
    minCodons->setSuffix(trUi(" 密码子"));
    plusStrand = new QCheckBox(trUi("正链 (+)"), this);
    minusStrand = new QCheckBox(trUi("负链 (-)"), this);
    plusStrand->setChecked(true);
    minusStrand->setChecked(true);
    circular = new QCheckBox(trUi("环状序列"), this);
    // The circular box starts from the window's own topology but can be overridden per search.
    circular->setChecked(window.isCircular());
    codeTable = new QComboBox(this);
    // Some table names are long: the box keeps a sensible width and the popup shows them whole.
    codeTable->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    codeTable->setMinimumContentsLength(28);
    for (const auto &[number, text] : geneticCodeChoices())
        codeTable->addItem(text, number);
    // ATG alone stays the default; the table's own start codons (GTG, TTG, ...) are asked for.
    startCodons = new QComboBox(this);
    // The item data (false or true) is read back in search as options.tableStarts.
    startCodons->addItem(trUi("仅 ATG"), false);
    startCodons->addItem(trUi("密码表的全部起始密码子"), true);
    auto *searchButton = new QPushButton(trUi("查找"), this);
    searchButton->setDefault(true);

    auto *strands = new QHBoxLayout;
    strands->addWidget(plusStrand);
    strands->addWidget(minusStrand);
    strands->addWidget(circular);
    strands->addStretch(1);
    auto *form = new QFormLayout;
    form->addRow(trUi("最小长度"), minCodons);
    form->addRow(trUi("链"), strands);
    form->addRow(trUi("密码表"), codeTable);
    form->addRow(trUi("起始密码子"), startCodons);

    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("orfList"));
    list->setHeaderLabels({trUi("框架"), trUi("链"), trUi("从"), trUi("到"), trUi("长度 (密码子)")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 4; ++c)
        list->setColumnWidth(c, 70);
    countLabel = new QLabel(this);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(countLabel, 1);
    bottom->addWidget(searchButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(list, 1);
    layout->addLayout(bottom);
    resize(460, 420);

    connect(searchButton, &QPushButton::clicked, this, &OrfFinderDialog::search);
    // After list->clear() the current item can become null; indexOfTopLevelItem then gives -1,
    // which selectRow rejects.
    connect(list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { selectRow(list->indexOfTopLevelItem(item)); });
}

void OrfFinderDialog::search() {
    // Both are emptied first, so an early return below leaves an empty list and no stale ORFs for
    // selectRow.
    list->clear();
    orfs_.clear();
    if (!window_)
        return;
    const auto code = geneticCode(codeTable->currentData().toInt());
    if (!code)
        return;
    OrfOptions options;
    // The spin box range starts at 1, so the cast never sees a negative value.
    options.minCodons = static_cast<std::size_t>(minCodons->value());
    options.plus = plusStrand->isChecked();
    options.minus = minusStrand->isChecked();
    options.circular = circular->isChecked();
    options.tableStarts = startCodons->currentData().toBool();
    const std::string &text = window_->text();
    // Kept for the minus-strand frame numbers below and as selectRow's check that the text still
    // has the searched length.
    searchedLength_ = text.size();
    orfs_ = findSixFrameOrfs(text, *code, options);
    QList<QTreeWidgetItem *> rows;
    for (const auto &orf : orfs_) {
        // Frames count from each strand's own first base: the minus strand's from its 3' end.
        const std::size_t frame = orf.strand == '+' ? (orf.from - 1) % 3 + 1 : (searchedLength_ - orf.from) % 3 + 1;
        rows.append(new QTreeWidgetItem(QStringList{QStringLiteral("%1%2").arg(QLatin1Char(orf.strand)).arg(frame),
                                                    QString(QLatin1Char(orf.strand)), QString::number(orf.from),
                                                    QString::number(orf.to), QString::number(orf.codons)}));
    }
    list->addTopLevelItems(rows);
    countLabel->setText(trUi("%1 个 ORF").arg(orfs_.size()));
}

void OrfFinderDialog::selectRow(int row) {
    // Only the length is compared, so an edit that keeps the length still lets the old coordinates
    // be selected.
    if (!window_ || row < 0 || static_cast<std::size_t>(row) >= orfs_.size() ||
        window_->text().size() != searchedLength_)
        return;
    const ReadingFrame &orf = orfs_[static_cast<std::size_t>(row)];
    const std::size_t lo = std::min(orf.from, orf.to), hi = std::max(orf.from, orf.to);
    // A + ORF normally has from < to and a − ORF has from > to; when that relation flips, the ORF
    // wraps past the origin.
    const bool acrossOrigin = (orf.strand == '+') != (orf.from < orf.to);
    // Selection is a zero-based start plus a length, e.g. bases 10..20 give {9, 11}.
    basepad::Selection sel{lo - 1, hi - lo + 1};
    if (acrossOrigin)
        sel = orf.strand == '+' ? basepad::Selection{orf.from - 1, searchedLength_ - (orf.from - 1)}
                                : basepad::Selection{0, orf.from};
    window_->setSelection(sel);
    window_->scrollToCaret();
    window_->updateSelectionLabels();
    window_->updateGutter();
}

} // namespace basepad::ui
