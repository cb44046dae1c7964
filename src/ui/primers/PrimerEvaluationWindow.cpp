/*
 * A separate window that evaluates one primer. Evaluate, or Return in the primer field, passes the
 * field's text to evaluatePrimer and writes the results into ten red value labels. The labels sit
 * in a grid of two groups, each with a caption, a value and a unit. A text that does not evaluate
 * clears all the labels and shows a warning.
 */
#include "ui/primers/PrimerEvaluationWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/primers/PrimerEvaluation.h"
#include "ui/common/ChildWindows.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"

namespace basepad::ui {

// Qt::Window makes it a top-level window despite its parent. As a child of owner it is destroyed
// with owner, and WA_DeleteOnClose frees it when it is closed.
PrimerEvaluationWindow::PrimerEvaluationWindow(QWidget *owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(trUi("评估引物"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    primerEdit = new QLineEdit(this);
    auto *grid = new QGridLayout;
    // Each result takes three grid columns starting at col times 3, so group 1 fills columns 3, 4
    // and 5. The value label is returned so evaluate can fill it.
    auto result = [&](int row, int col, const QString &caption, const QString &unit) {
        auto *value = new QLabel(this);
        value->setStyleSheet(QStringLiteral("color: red"));
        value->setMinimumWidth(60);
        grid->addWidget(new QLabel(caption, this), row, col * 3);
        grid->addWidget(value, row, col * 3 + 1);
        grid->addWidget(new QLabel(unit, this), row, col * 3 + 2);
        return value;
    };
    dG37Value = result(0, 0, QStringLiteral("Delta G (37 C)"), QStringLiteral("kcal/mol"));
    dHValue = result(1, 0, QStringLiteral("Delta H"), QStringLiteral("kcal/mol"));
    dSValue = result(2, 0, QStringLiteral("Delta S"), QStringLiteral("eu"));
    tmPcrValue = result(3, 0, QStringLiteral("Tm in PCR"), QStringLiteral("C"));
    tmProbeValue = result(4, 0, trUi("Tm 探针"), QStringLiteral("C"));
    endStabilityValue = result(0, 1, trUi("末端稳定性"), QString());
    dimerValue = result(1, 1, trUi("二聚体构形"), QStringLiteral("bp"));
    hairpinValue = result(2, 1, trUi("发夹结构构形"), QStringLiteral("bp"));
    gcValue = result(3, 1, trUi("GC 含量"), QStringLiteral("%"));
    lengthValue = result(4, 1, trUi("引物长度"), QStringLiteral("nt"));

    pasteButton = new QPushButton(trUi("粘贴引物"), this);
    evaluateButton = new QPushButton(trUi("引物评估"), this);
    closeButton = new QPushButton(trUi("关闭窗口"), this);
    evaluateButton->setDefault(true);
    connect(pasteButton, &QPushButton::clicked, this, &PrimerEvaluationWindow::pastePrimer);
    connect(evaluateButton, &QPushButton::clicked, this, &PrimerEvaluationWindow::evaluate);
    connect(closeButton, &QPushButton::clicked, this, &PrimerEvaluationWindow::closeWindow);
    connect(primerEdit, &QLineEdit::returnPressed, this, &PrimerEvaluationWindow::evaluate);

    auto *primerRow = new QHBoxLayout;
    primerRow->addWidget(new QLabel(trUi("引物序列"), this));
    primerRow->addWidget(primerEdit, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pasteButton);
    buttons->addWidget(evaluateButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(primerRow);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(439, 267);
    // Over the window that asked, below the frame's menu bar, not at the corner of the screen.
    if (owner)
        placeOver(*this, *owner);
}

// Inserts the clipboard text at the field's cursor, replacing any selection there.
void PrimerEvaluationWindow::pastePrimer() { primerEdit->paste(); }

void PrimerEvaluationWindow::evaluate() {
    // The order here is the order of the texts from labels(): the i-th text goes to the i-th
    // label, so the two lists must be kept in step.
    QLabel *const labels[] = {dG37Value,         dHValue,    dSValue,      tmPcrValue, tmProbeValue,
                              endStabilityValue, dimerValue, hairpinValue, gcValue,    lengthValue};
    const auto e = basepad::primers::evaluatePrimer(primerEdit->text().toStdString());
    if (!e) {
        // The results of an earlier primer must not stand beside a text they do not belong to.
        for (QLabel *l : labels)
            l->clear();
        basepad::ui::showMessage(this, QStringLiteral("Error"), QString::fromLatin1(basepad::primers::kNotOligoPrimer),
                                 basepad::ui::Buttons::Ok, basepad::ui::Icon::Warning);
        return;
    }
    // Only the second part of each pair, the value text, is shown; the captions come from the
    // grid.
    const auto texts = e->labels();
    for (std::size_t i = 0; i < texts.size(); ++i)
        labels[i]->setText(QString::fromStdString(texts[i].second));
}

// With WA_DeleteOnClose set, closing also deletes the window.
void PrimerEvaluationWindow::closeWindow() { close(); }

} // namespace basepad::ui
