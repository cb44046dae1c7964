/*
 * Builds a dialog of prompt labels, two labelled line edits and one button, either with layouts or
 * at the fixed rectangles of a TwoFieldGeometry. Both branches set firstEdit, secondEdit and
 * okButton, which the shared tail then makes the default button and connects to accept.
 */
#include "ui/common/TwoFieldDialog.h"

#include "ui/common/UiText.h"
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace basepad::ui {

TwoFieldDialog::TwoFieldDialog(const QString &title, const QString &prompt, const QString &firstLabel,
                               const QString &secondLabel, const TwoFieldGeometry *geometry, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(title);
    // An empty prompt gives no lines at all; split on an empty string would give one empty line
    // and so one empty label.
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
        okButton = new QPushButton(trUi("确定"), this);
        layout->addWidget(okButton, 0, Qt::AlignHCenter);
    } else {
        // A prompt line wider in this font than its place widens the dialog (never narrows it), and
        // the fields and the button move along to stay centred under it.
        int width = geometry->size.width();
        // Prompt lines beyond the geometry's rectangles are dropped, and rectangles beyond the
        // prompt's lines stay unused.
        for (qsizetype i = 0; i < promptLines.size() && i < geometry->promptLines.size(); ++i) {
            auto *line = new QLabel(promptLines[i], this);
            QRect place = geometry->promptLines[i];
            place.setWidth(std::max(place.width(), line->sizeHint().width()));
            line->setGeometry(place);
            // The width keeps a right margin equal to the left one: a line placed at x 20 that
            // measures 400 wide needs 20 + 400 + 20 = 440.
            width = std::max(width, place.right() + 1 + place.left());
        }
        // Half the added width: a 382-wide geometry widened to 440 shifts the fields and the
        // button 29 to the right; the prompt lines themselves keep their places.
        const QPoint shift((width - geometry->size.width()) / 2, 0);
        setFixedSize(width, geometry->size.height());
        (new QLabel(firstLabel, this))->setGeometry(geometry->firstLabel.translated(shift));
        firstEdit = new QLineEdit(this);
        firstEdit->setGeometry(geometry->firstEdit.translated(shift));
        (new QLabel(secondLabel, this))->setGeometry(geometry->secondLabel.translated(shift));
        secondEdit = new QLineEdit(this);
        secondEdit->setGeometry(geometry->secondEdit.translated(shift));
        okButton = new QPushButton(trUi("确定"), this);
        okButton->setGeometry(geometry->ok.translated(shift));
    }
    // As the default button, it accepts the dialog when Enter is pressed in either field.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace basepad::ui
