/*
 * Asks about each interrupted save the core finds, one modal question per file; the answer chooses
 * discard or restore, and an error is shown only when a restore fails.
 */
#include "ui/common/InterruptedSaves.h"

#include "core/util/FileName.h"
#include "core/util/SafeFile.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"

namespace basepad::ui {

void offerInterruptedSaves(QWidget *parent) {
    for (const InterruptedSave &save : findInterruptedSaves()) {
        const QString target = QString::fromStdString(shownPath(save.target));
        const Answer answer =
            showMessage(parent, trUi("恢复文件"),
                        QStringLiteral("A save of %1 was interrupted; restore the saved copy?").arg(target),
                        Buttons::YesNo, Icon::Question);
        // Any answer but Yes, including closing the box, discards the copy; a failed restore
        // discards nothing here.
        if (answer != Answer::Yes)
            discardInterruptedSave(save);
        else if (!restoreInterruptedSave(save))
            showMessage(parent, QStringLiteral("Error"), QStringLiteral("Cannot write the file: %1").arg(target),
                        Buttons::Ok, Icon::Error);
    }
}

} // namespace basepad::ui
