/*
 * Lays out the PCR parameter dialog and moves a PrimerParameters value into and out of its fields.
 * The dialog stores nothing itself. fillFields writes the eleven numbers and the stability choice
 * into the widgets, applyPreset and useStandardConditions overwrite some of them, and readFields
 * parses them all back. Start and cancel only accept or reject the dialog, so whoever calls
 * readFields afterwards takes the values. The opener must set ownerHasSelection for the
 * standard-conditions button to choose the selected region.
 */
#include "ui/primers/PrimerParametersDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/util/PlatformInt.h"
#include "ui/common/UiText.h"

namespace basepad::ui {

using basepad::primers::EndStability;
using basepad::primers::PrimerParameters;
using basepad::primers::PrimerPreset;
using basepad::primers::RegionChoice;

namespace {

// Every numeric field is capped at 60 pixels wide, so the rows of text and fields stay compact.
QLineEdit *numberField(QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setMaximumWidth(60);
    return e;
}

// One row of texts and fields laid out left to right.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets) {
    // The trailing stretch keeps the widgets packed at the left instead of spread across the
    // group.
    auto *h = new QHBoxLayout;
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch();
    return h;
}

// Labels are made without a parent. Adding them to a layout that is installed on a widget
// reparents them, and that is how they become owned.
QLabel *text(const QString &s) { return new QLabel(s); }

} // namespace

PrimerParametersDialog::PrimerParametersDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(trUi("PCR 参数设置"));
    trisEdit = numberField(this);
    saltEdit = numberField(this);
    primerConcEdit = numberField(this);
    productLengthEdit = numberField(this);
    targetTmEdit = numberField(this);
    tmToleranceEdit = numberField(this);
    dimerEdit = numberField(this);
    hairpinEdit = numberField(this);
    lengthEdit = numberField(this);
    gcEdit = numberField(this);
    specificityEdit = numberField(this);
    selectedRegionRadio = new QRadioButton(trUi("根据所选区域"), this);
    wholeSequenceRadio = new QRadioButton(trUi("从整个序列"), this);
    highStabilityRadio = new QRadioButton(trUi("高"), this);
    mediumStabilityRadio = new QRadioButton(trUi("中"), this);
    // Each pair of radio buttons sits in its own QButtonGroup, which is exclusive by default, so
    // checking one button unchecks its partner.
    auto *regionGroup = new QButtonGroup(this);
    regionGroup->addButton(selectedRegionRadio);
    regionGroup->addButton(wholeSequenceRadio);
    auto *stabilityGroup = new QButtonGroup(this);
    stabilityGroup->addButton(highStabilityRadio);
    stabilityGroup->addButton(mediumStabilityRadio);

    auto *buffer = new QGroupBox(trUi("PCR 缓冲液 "), this);
    auto *bufferLayout = new QVBoxLayout(buffer);
    bufferLayout->addLayout(row({text(QStringLiteral("Tris-HCl ")), trisEdit, text(QStringLiteral("mM, (pH 8.4), ")),
                                 saltEdit, text(QStringLiteral("mM K(or Na)Cl "))}));
    bufferLayout->addLayout(row({text(trUi("引物终浓度")), primerConcEdit, text(QStringLiteral("nM"))}));

    auto *needs = new QGroupBox(trUi("要设计引物的要求"), this);
    auto *needsLayout = new QVBoxLayout(needs);
    needsLayout->addLayout(row({selectedRegionRadio, wholeSequenceRadio}));
    needsLayout->addLayout(
        row({text(trUi("引物长度")), text(trUi("大约")), lengthEdit, text(QStringLiteral("nt")), text(trUi("产物长度")),
             text(trUi("大约")), productLengthEdit, text(QStringLiteral("nt"))}));
    needsLayout->addLayout(row({text(trUi("溶解温度")), targetTmEdit, text(QStringLiteral("+/-")), tmToleranceEdit}));
    needsLayout->addLayout(row({text(trUi("复式二聚体 少于")), dimerEdit, text(QStringLiteral("bp")),
                                text(trUi("复式发夹结构  少于")), hairpinEdit, text(QStringLiteral("bp"))}));

    auto *gc = new QGroupBox(trUi("引物 GC 含量"), this);
    auto *gcLayout = new QVBoxLayout(gc);
    gcLayout->addLayout(row({text(trUi("GC 浓度")), text(QStringLiteral(">")), gcEdit, text(QStringLiteral("%"))}));
    gcLayout->addLayout(row({text(trUi("3' 端稳定性")), highStabilityRadio, mediumStabilityRadio}));
    gcLayout->addLayout(
        row({text(trUi("3'端的特异性")), text(QStringLiteral(">")), specificityEdit, text(QStringLiteral("bp"))}));

    startButton = new QPushButton(trUi("开始选择"), this);
    cancelButton = new QPushButton(trUi("取消"), this);
    standardButton = new QPushButton(trUi("标准条件"), this);
    startButton->setDefault(true);
    connect(startButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(standardButton, &QPushButton::clicked, this, &PrimerParametersDialog::useStandardConditions);
    connect(selectedRegionRadio, &QRadioButton::clicked, this, &PrimerParametersDialog::chooseSelectedRegion);
    connect(wholeSequenceRadio, &QRadioButton::clicked, this, &PrimerParametersDialog::chooseWholeSequence);
    connect(highStabilityRadio, &QRadioButton::clicked, this, &PrimerParametersDialog::chooseHighStability);
    connect(mediumStabilityRadio, &QRadioButton::clicked, this, &PrimerParametersDialog::chooseMediumStability);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buffer);
    layout->addWidget(needs);
    layout->addWidget(gc);
    layout->addLayout(row({startButton, cancelButton, standardButton}));
}

void PrimerParametersDialog::fillFields(const PrimerParameters &p) {
    // Pairs each edit with its integer member so one loop fills all eleven fields. The region
    // radios are not touched here; setRegionChoice sets them.
    const std::pair<QLineEdit *, int> fields[] = {
        {trisEdit, p.trisMM},        {saltEdit, p.saltMM},     {primerConcEdit, p.primerNM},    {productLengthEdit, p.productLength},
        {targetTmEdit, p.targetTm},      {tmToleranceEdit, p.tmTolerance}, {dimerEdit, p.dimerLimit},  {hairpinEdit, p.hairpinLimit},
        {lengthEdit, p.primerLength}, {gcEdit, p.gcContent},  {specificityEdit, p.specificity},
    };
    for (auto [edit, value] : fields)
        edit->setText(QString::number(value));
    (p.stability == EndStability::High ? highStabilityRadio : mediumStabilityRadio)->setChecked(true);
}

void PrimerParametersDialog::applyPreset(PrimerPreset preset) {
    // The preset changes the fields only; they are stored when the dialog closes.
    switch (preset) {
    case PrimerPreset::Standard:
        break;
    case PrimerPreset::HighStringency:
        targetTmEdit->setText(QStringLiteral("60"));
        tmToleranceEdit->setText(QStringLiteral("5"));
        dimerEdit->setText(QStringLiteral("4"));
        specificityEdit->setText(QStringLiteral("7"));
        break;
    case PrimerPreset::LowerStringency:
        tmToleranceEdit->setText(QStringLiteral("10"));
        specificityEdit->setText(QStringLiteral("4"));
        break;
    }
}

void PrimerParametersDialog::setRegionChoice(bool wholeSequence) {
    (wholeSequence ? wholeSequenceRadio : selectedRegionRadio)->setChecked(true);
}

std::optional<QString> PrimerParametersDialog::readFields(PrimerParameters &p) const {
    // Parsing goes into a copy, so a failure part way through leaves p unchanged. Example:
    // trisEdit holds a number and saltEdit holds "abc". The copy takes the Tris value, the loop
    // returns "abc", and p keeps all its old values.
    PrimerParameters read = p;
    const std::pair<QLineEdit *, int *> fields[] = {
        {trisEdit, &read.trisMM},        {saltEdit, &read.saltMM},       {primerConcEdit, &read.primerNM},
        {productLengthEdit, &read.productLength}, {targetTmEdit, &read.targetTm},     {tmToleranceEdit, &read.tmTolerance},
        {dimerEdit, &read.dimerLimit},    {hairpinEdit, &read.hairpinLimit}, {lengthEdit, &read.primerLength},
        {gcEdit, &read.gcContent},     {specificityEdit, &read.specificity},
    };
    // Fields are read in the order listed, so the first field that does not parse is the one
    // reported.
    for (auto [edit, target] : fields) {
        const auto v = basepad::parsePlatformInt(edit->text().toStdString());
        if (!v)
            return edit->text();
        *target = *v;
    }
    // The radios are read only after every number has parsed. Stability is Medium unless the high
    // button is checked. Region is SelectedRegion unless whole sequence is checked, so a dialog
    // with neither region radio checked reads as selected region.
    read.stability = highStabilityRadio->isChecked() ? EndStability::High : EndStability::Medium;
    read.region = wholeSequenceRadio->isChecked() ? RegionChoice::WholeSequence : RegionChoice::SelectedRegion;
    p = read;
    return std::nullopt;
}

void PrimerParametersDialog::useStandardConditions() {
    fillFields(basepad::primers::standardConditions());
    // Forces high 3'-end stability, whatever standardConditions() holds for it.
    highStabilityRadio->setChecked(true);
    // If ownerHasSelection is unset or returns false, whole sequence is checked; only an owner
    // with a selection gets the selected-region choice.
    setRegionChoice(!(ownerHasSelection && ownerHasSelection()));
}

// These slots check the clicked button again; the button groups already keep each pair exclusive.
void PrimerParametersDialog::chooseSelectedRegion() { selectedRegionRadio->setChecked(true); }
void PrimerParametersDialog::chooseWholeSequence() { wholeSequenceRadio->setChecked(true); }
void PrimerParametersDialog::chooseHighStability() { highStabilityRadio->setChecked(true); }
void PrimerParametersDialog::chooseMediumStability() { mediumStabilityRadio->setChecked(true); }

} // namespace basepad::ui
