#include "ui/restriction/AddTranslationDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace basepad::ui {

AddTranslationDialog::AddTranslationDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("添加氨基酸序列"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("添加已翻译的氨基酸序列"), this));
    auto *fields = new QFormLayout;
    startEdit = new QLineEdit(this);
    startEdit->setObjectName(QStringLiteral("startEdit"));
    endEdit = new QLineEdit(this);
    endEdit->setObjectName(QStringLiteral("endEdit"));
    fields->addRow(QStringLiteral("翻译区起点"), startEdit);
    fields->addRow(QStringLiteral("翻译区终点"), endEdit);
    layout->addLayout(fields);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

} // namespace basepad::ui
