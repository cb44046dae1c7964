/*
 * Specialises the two-field dialog to ask for the start and end positions of a translated region,
 * exposing its two edits as startEdit and endEdit with matching object names.
 */
#include "ui/restriction/AddTranslationDialog.h"

#include "ui/common/UiText.h"
#include <QLineEdit>

namespace basepad::ui {

AddTranslationDialog::AddTranslationDialog(QWidget *parent)
    : TwoFieldDialog(trUi("添加氨基酸序列"), trUi("添加已翻译的氨基酸序列"), trUi("翻译区起点"), trUi("翻译区终点"),
                     nullptr, parent),
      startEdit(firstEdit), endEdit(secondEdit) {
    startEdit->setObjectName(QStringLiteral("startEdit"));
    endEdit->setObjectName(QStringLiteral("endEdit"));
}

} // namespace basepad::ui
