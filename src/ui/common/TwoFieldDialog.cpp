#include "ui/common/TwoFieldDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace basepad::ui {

TwoFieldDialog::TwoFieldDialog(const QString &title, const QString &prompt, const QString &firstLabel,
                               const QString &secondLabel, const TwoFieldGeometry *geometry, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(title);
    const QStringList promptLines = prompt.isEmpty() ? QStringList() : prompt.split(QLatin1Char('\n'));
    if (!geometry) {
        auto *layout = new QVBoxLayout(this);
        for (const QString &line : promptLines)
            layout->addWidget(new QLabel(line, this));
        auto *fields = new QFormLayout;
        firstEdit = new QLineEdit(this);
        secondEdit = new QLineEdit(this);
        fields->addRow(firstLabel, firstEdit);
        fields->addRow(secondLabel, secondEdit);
        layout->addLayout(fields);
        okButton = new QPushButton(QStringLiteral("确定"), this);
        layout->addWidget(okButton, 0, Qt::AlignHCenter);
    } else {
        setFixedSize(geometry->size);
        for (qsizetype i = 0; i < promptLines.size() && i < geometry->promptLines.size(); ++i)
            (new QLabel(promptLines[i], this))->setGeometry(geometry->promptLines[i]);
        (new QLabel(firstLabel, this))->setGeometry(geometry->firstLabel);
        firstEdit = new QLineEdit(this);
        firstEdit->setGeometry(geometry->firstEdit);
        (new QLabel(secondLabel, this))->setGeometry(geometry->secondLabel);
        secondEdit = new QLineEdit(this);
        secondEdit->setGeometry(geometry->secondEdit);
        okButton = new QPushButton(QStringLiteral("确定"), this);
        okButton->setGeometry(geometry->ok);
    }
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace basepad::ui
