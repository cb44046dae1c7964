#include "ui/primers/PrimerEvaluationWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/UserDialogs.h"
#include "core/primers/PrimerEvaluation.h"

namespace basepad::ui {

PrimerEvaluationWindow::PrimerEvaluationWindow(QWidget *owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(QStringLiteral("评估引物"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Edit1 = new QLineEdit(this);
    auto *grid = new QGridLayout;
    auto result = [&](int row, int col, const QString &caption, const QString &unit) {
        auto *value = new QLabel(this);
        value->setStyleSheet(QStringLiteral("color: red"));
        value->setMinimumWidth(60);
        grid->addWidget(new QLabel(caption, this), row, col * 3);
        grid->addWidget(value, row, col * 3 + 1);
        grid->addWidget(new QLabel(unit, this), row, col * 3 + 2);
        return value;
    };
    Label9 = result(0, 0, QStringLiteral("Delta G (37 C)"), QStringLiteral("kcal/mol"));
    Label7 = result(1, 0, QStringLiteral("Delta H"), QStringLiteral("kcal/mol"));
    Label11 = result(2, 0, QStringLiteral("Delta S"), QStringLiteral("eu"));
    Label13 = result(3, 0, QStringLiteral("Tm in PCR"), QStringLiteral("C"));
    Label15 = result(4, 0, QStringLiteral("Tm 探针"), QStringLiteral("C"));
    Label17 = result(0, 1, QStringLiteral("末端稳定性"), QString());
    Label3 = result(1, 1, QStringLiteral("二聚体构形"), QStringLiteral("bp"));
    Label5 = result(2, 1, QStringLiteral("发夹结构构形"), QStringLiteral("bp"));
    Label26 = result(3, 1, QStringLiteral("GC 含量"), QStringLiteral("%"));
    Label29 = result(4, 1, QStringLiteral("引物长度"), QStringLiteral("nt"));

    Button1 = new QPushButton(QStringLiteral("粘贴引物"), this);
    Button2 = new QPushButton(QStringLiteral("引物评估"), this);
    Button3 = new QPushButton(QStringLiteral("关闭窗口"), this);
    Button2->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &PrimerEvaluationWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &PrimerEvaluationWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &PrimerEvaluationWindow::Button3Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &PrimerEvaluationWindow::Button2Click);

    auto *primerRow = new QHBoxLayout;
    primerRow->addWidget(new QLabel(QStringLiteral("引物序列"), this));
    primerRow->addWidget(Edit1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(primerRow);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(439, 267);
}

void PrimerEvaluationWindow::Button1Click() { Edit1->paste(); }

void PrimerEvaluationWindow::Button2Click() {
    const auto e = basepad::primers::evaluatePrimer(Edit1->text().toStdString());
    if (!e) {
        basepad::ui::showMessage(this, QStringLiteral("Error"), QString::fromLatin1(basepad::primers::kNotOligoPrimer),
                                 basepad::ui::Buttons::Ok, basepad::ui::Icon::Warning);
        return;
    }
    QLabel *const labels[] = {Label9, Label7, Label11, Label13, Label15, Label17, Label3, Label5, Label26, Label29};
    const auto texts = e->labels();
    for (std::size_t i = 0; i < texts.size(); ++i)
        labels[i]->setText(QString::fromStdString(texts[i].second));
}

void PrimerEvaluationWindow::Button3Click() { close(); }

} // namespace basepad::ui
