#include "primers/PrimerCommands.h"

#include <QAction>
#include <QMdiSubWindow>

#include "app/TMForm.h"
#include "common/UserDialogs.h"
#include "documents/TDNAForm.h"
#include "primers/TPCRList.h"
#include "primers/TPCRform.h"
#include "primers/TPrimerForm.h"
#include "util/PlatformInt.h"

using namespace basepad::primers;

namespace basepad::ui {

PrimerDesign &PrimerDesign::of(TDNAForm &w) {
    auto *design = w.findChild<PrimerDesign *>(QStringLiteral("primerDesign"), Qt::FindDirectChildrenOnly);
    return design ? *design : *new PrimerDesign(&w);
}

namespace {

void startSearch(TDNAForm &w) {
    PrimerDesign &design = PrimerDesign::of(w);
    // Refused before any window opens: a list must never show an undefined temperature.
    if (const std::string problem = searchParameterProblem(design.params); !problem.empty()) {
        showMessage(&w, QStringLiteral("Error"), QString::fromStdString(problem), Buttons::Ok, Icon::Warning);
        return;
    }
    auto *list = new TPCRList(&w);
    // 636 by 509 is the window's outer size, frame included.
    if (TMForm *frame = TMForm::instance())
        frame->addChildWindow(list, QSize(636, 509), false)->resize(636, 509);
    else
        list->show();
    const PrimerSearchResult result =
        runPrimerSearch(w.text(), w.selection(), design.params, design.search, [&w] {
            return showMessage(&w, QString::fromLatin1(kConfirmationCaption),
                               QString::fromLatin1(kSearchEntireQuestion), Buttons::YesNo,
                               Icon::Question) == Answer::Yes;
        });
    list->addRows(result.forward, result.reverse);
}

} // namespace

void runPrimerCommand(TDNAForm &w, PrimerPreset preset) {
    PrimerDesign &design = PrimerDesign::of(w);
    TPCRform dialog(&w);
    dialog.fillFields(design.params);
    dialog.applyPreset(preset);
    dialog.setRegionChoice(w.selectedText().empty());
    QPointer<TDNAForm> owner(&w);
    dialog.ownerHasSelection = [owner] { return owner && !owner->selectedText().empty(); };
    const bool start = dialog.exec() == QDialog::Accepted;
    // Cancel keeps the edited values too; a field that does not read changes nothing.
    if (const auto bad = dialog.readFields(design.params)) {
        showMessage(&w, QStringLiteral("Error"), QString::fromStdString(basepad::invalidIntegerMessage(bad->toStdString())),
                    Buttons::Ok, Icon::Error);
        return;
    }
    if (start)
        startSearch(w);
}

} // namespace basepad::ui

void installPrimerCommands(TDNAForm &w) {
    using basepad::ui::runPrimerCommand;
    basepad::ui::PrimerDesign::of(w);
    const std::pair<const char *, PrimerPreset> commands[] = {
        {"StartSelection1Click", PrimerPreset::Standard},
        {"N13Click", PrimerPreset::Standard},
        {"StandardParameters1Click", PrimerPreset::Standard},
        {"HighString1Click", PrimerPreset::HighStringency},
        {"LowerStringency1Click", PrimerPreset::LowerStringency},
    };
    for (auto [handler, preset] : commands) {
        if (QAction *a = w.action(QString::fromLatin1(handler))) {
            QObject::connect(a, &QAction::triggered, &w, [&w, preset = preset] { runPrimerCommand(w, preset); });
            a->setEnabled(true);
        }
    }
    if (QAction *a = w.action(QStringLiteral("EvaluateaPrimer1Click"))) {
        QObject::connect(a, &QAction::triggered, &w, [&w] {
            auto *form = new TPrimerForm(&w);
            form->show();
        });
        a->setEnabled(true);
    }
}
