#include "ui/primers/PrimerCommands.h"

#include <QAction>
#include <QMdiSubWindow>

#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/WindowHost.h"
#include "ui/primers/PrimerListWindow.h"
#include "ui/primers/PrimerParametersDialog.h"
#include "ui/primers/PrimerEvaluationWindow.h"
#include "core/util/PlatformInt.h"

using namespace basepad::primers;

namespace basepad::ui {

namespace {

void startSearch(DnaWindow &w) {
    PrimerDesign &design = PrimerDesign::of(w);
    // Refused before any window opens: a list must never show an undefined temperature.
    if (const std::string problem = searchParameterProblem(design.params); !problem.empty()) {
        showMessage(&w, QStringLiteral("Error"), QString::fromStdString(problem), Buttons::Ok, Icon::Warning);
        return;
    }
    auto *list = new PrimerListWindow(&w);
    // 636 by 509 is the window's outer size, frame included.
    if (WindowHost *host = w.host())
        host->addChildWindow(list, QSize(636, 509), false, ChildSize::outer);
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

void runPrimerCommand(DnaWindow &w, PrimerPreset preset) {
    PrimerDesign &design = PrimerDesign::of(w);
    PrimerParametersDialog dialog(&w);
    dialog.fillFields(design.params);
    dialog.applyPreset(preset);
    dialog.setRegionChoice(w.selectedText().empty());
    QPointer<DnaWindow> owner(&w);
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


void installPrimerCommands(DnaWindow &w) {
    using basepad::ui::runPrimerCommand;
    basepad::ui::PrimerDesign::of(w);
    const DnaWindowActions &actions = w.actions();
    const std::pair<QAction *, PrimerPreset> commands[] = {
        {actions.startPrimerSearch, PrimerPreset::Standard},
        {actions.editPrimerParameters, PrimerPreset::Standard},
        {actions.useStandardPreset, PrimerPreset::Standard},
        {actions.useHighStringency, PrimerPreset::HighStringency},
        {actions.useLowStringency, PrimerPreset::LowerStringency},
    };
    for (auto [a, preset] : commands) {
        QObject::connect(a, &QAction::triggered, &w, [&w, preset = preset] { runPrimerCommand(w, preset); });
        a->setEnabled(true);
    }
    QObject::connect(actions.evaluatePrimer, &QAction::triggered, &w, [&w] {
        auto *form = new PrimerEvaluationWindow(&w);
        form->show();
    });
    actions.evaluatePrimer->setEnabled(true);
}

} // namespace basepad::ui
