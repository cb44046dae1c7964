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

namespace basepad::ui {

using basepad::primers::EndStability;
using basepad::primers::PrimerParameters;
using basepad::primers::PrimerPreset;
using basepad::primers::RegionChoice;

namespace {

QLineEdit *numberField(QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setMaximumWidth(60);
    return e;
}

// One row of texts and fields laid out left to right.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets) {
    auto *h = new QHBoxLayout;
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch();
    return h;
}

QLabel *text(const QString &s) { return new QLabel(s); }

} // namespace

PrimerParametersDialog::PrimerParametersDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("PCR 参数设置"));
    Edit1 = numberField(this);
    Edit2 = numberField(this);
    Edit12 = numberField(this);
    Edit3 = numberField(this);
    Edit4 = numberField(this);
    Edit6 = numberField(this);
    Edit5 = numberField(this);
    Edit7 = numberField(this);
    Edit10 = numberField(this);
    Edit8 = numberField(this);
    Edit9 = numberField(this);
    RadioButton1 = new QRadioButton(QStringLiteral("根据所选区域"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("从整个序列"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("高"), this);
    RadioButton4 = new QRadioButton(QStringLiteral("中"), this);
    auto *regionGroup = new QButtonGroup(this);
    regionGroup->addButton(RadioButton1);
    regionGroup->addButton(RadioButton2);
    auto *stabilityGroup = new QButtonGroup(this);
    stabilityGroup->addButton(RadioButton3);
    stabilityGroup->addButton(RadioButton4);

    auto *buffer = new QGroupBox(QStringLiteral("PCR 缓冲液 "), this);
    auto *bufferLayout = new QVBoxLayout(buffer);
    bufferLayout->addLayout(row({text(QStringLiteral("Tris-HCl ")), Edit1, text(QStringLiteral("mM, (pH 8.4), ")),
                                 Edit2, text(QStringLiteral("mM K(or Na)Cl "))}));
    bufferLayout->addLayout(row({text(QStringLiteral("引物终浓度")), Edit12, text(QStringLiteral("nM"))}));

    auto *needs = new QGroupBox(QStringLiteral("要设计引物的要求"), this);
    auto *needsLayout = new QVBoxLayout(needs);
    needsLayout->addLayout(row({RadioButton1, RadioButton2}));
    needsLayout->addLayout(row({text(QStringLiteral("引物长度")), text(QStringLiteral("大约")), Edit10,
                                text(QStringLiteral("nt")), text(QStringLiteral("产物长度")),
                                text(QStringLiteral("大约")), Edit3, text(QStringLiteral("nt"))}));
    needsLayout->addLayout(
        row({text(QStringLiteral("溶解温度")), Edit4, text(QStringLiteral("+/-")), Edit6}));
    needsLayout->addLayout(row({text(QStringLiteral("复式二聚体 少于")), Edit5, text(QStringLiteral("bp")),
                                text(QStringLiteral("复式发夹结构  少于")), Edit7, text(QStringLiteral("bp"))}));

    auto *gc = new QGroupBox(QStringLiteral("引物 GC 含量"), this);
    auto *gcLayout = new QVBoxLayout(gc);
    gcLayout->addLayout(row({text(QStringLiteral("GC 浓度")), text(QStringLiteral(">")), Edit8,
                             text(QStringLiteral("%"))}));
    gcLayout->addLayout(row({text(QStringLiteral("3' 端稳定性")), RadioButton3, RadioButton4}));
    gcLayout->addLayout(row({text(QStringLiteral("3'端的特异性")), text(QStringLiteral(">")), Edit9,
                             text(QStringLiteral("bp"))}));

    Button1 = new QPushButton(QStringLiteral("开始选择"), this);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button3 = new QPushButton(QStringLiteral("标准条件"), this);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &PrimerParametersDialog::Button3Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &PrimerParametersDialog::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &PrimerParametersDialog::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::clicked, this, &PrimerParametersDialog::RadioButton3Click);
    connect(RadioButton4, &QRadioButton::clicked, this, &PrimerParametersDialog::RadioButton4Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buffer);
    layout->addWidget(needs);
    layout->addWidget(gc);
    layout->addLayout(row({Button1, Button2, Button3}));
}

void PrimerParametersDialog::fillFields(const PrimerParameters &p) {
    const std::pair<QLineEdit *, int> fields[] = {
        {Edit1, p.trisMM},        {Edit2, p.saltMM},     {Edit12, p.primerNM},    {Edit3, p.productLength},
        {Edit4, p.targetTm},      {Edit6, p.tmTolerance}, {Edit5, p.dimerLimit},  {Edit7, p.hairpinLimit},
        {Edit10, p.primerLength}, {Edit8, p.gcContent},  {Edit9, p.specificity},
    };
    for (auto [edit, value] : fields)
        edit->setText(QString::number(value));
    (p.stability == EndStability::High ? RadioButton3 : RadioButton4)->setChecked(true);
}

void PrimerParametersDialog::applyPreset(PrimerPreset preset) {
    // The preset changes the fields only; they are stored when the dialog closes.
    switch (preset) {
    case PrimerPreset::Standard:
        break;
    case PrimerPreset::HighStringency:
        Edit4->setText(QStringLiteral("60"));
        Edit6->setText(QStringLiteral("5"));
        Edit5->setText(QStringLiteral("4"));
        Edit9->setText(QStringLiteral("7"));
        break;
    case PrimerPreset::LowerStringency:
        Edit6->setText(QStringLiteral("10"));
        Edit9->setText(QStringLiteral("4"));
        break;
    }
}

void PrimerParametersDialog::setRegionChoice(bool wholeSequence) {
    (wholeSequence ? RadioButton2 : RadioButton1)->setChecked(true);
}

std::optional<QString> PrimerParametersDialog::readFields(PrimerParameters &p) const {
    PrimerParameters read = p;
    const std::pair<QLineEdit *, int *> fields[] = {
        {Edit1, &read.trisMM},        {Edit2, &read.saltMM},       {Edit12, &read.primerNM},
        {Edit3, &read.productLength}, {Edit4, &read.targetTm},     {Edit6, &read.tmTolerance},
        {Edit5, &read.dimerLimit},    {Edit7, &read.hairpinLimit}, {Edit10, &read.primerLength},
        {Edit8, &read.gcContent},     {Edit9, &read.specificity},
    };
    for (auto [edit, target] : fields) {
        const auto v = basepad::parsePlatformInt(edit->text().toStdString());
        if (!v)
            return edit->text();
        *target = *v;
    }
    read.stability = RadioButton3->isChecked() ? EndStability::High : EndStability::Medium;
    read.region = RadioButton2->isChecked() ? RegionChoice::WholeSequence : RegionChoice::SelectedRegion;
    p = read;
    return std::nullopt;
}

void PrimerParametersDialog::Button3Click() {
    fillFields(basepad::primers::standardConditions());
    RadioButton3->setChecked(true);
    setRegionChoice(!(ownerHasSelection && ownerHasSelection()));
}

void PrimerParametersDialog::RadioButton1Click() { RadioButton1->setChecked(true); }
void PrimerParametersDialog::RadioButton2Click() { RadioButton2->setChecked(true); }
void PrimerParametersDialog::RadioButton3Click() { RadioButton3->setChecked(true); }
void PrimerParametersDialog::RadioButton4Click() { RadioButton4->setChecked(true); }

} // namespace basepad::ui
