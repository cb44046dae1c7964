/*
 * Splits the program's own arguments into an optional alignment file and the files to open,
 * keeping the files in their given order.
 */
#include "ui/app/StartupArguments.h"

namespace basepad::ui {

StartupArguments parseStartupArguments(const QStringList &arguments) {
    StartupArguments parsed;
    bool onlyFiles = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (!onlyFiles && a == QStringLiteral("--")) {
            onlyFiles = true;
        } else if (!onlyFiles && a == QStringLiteral("--align") && !parsed.hasAlignFile) {
            parsed.hasAlignFile = true;
            // A final "--align" with nothing after it still sets hasAlignFile, with alignFile left
            // empty.
            if (i + 1 < arguments.size())
                parsed.alignFile = arguments[++i];
        } else {
            parsed.files.push_back(a);
        }
    }
    return parsed;
}

} // namespace basepad::ui
