#include "ui/primers/PrimerCommands.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <memory>

#include "core/util/PlatformInt.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/WindowHost.h"
#include "ui/primers/PrimerEvaluationWindow.h"
#include "ui/primers/PrimerListWindow.h"
#include "ui/primers/PrimerParametersDialog.h"

using namespace basepad::primers;

namespace basepad::ui {

namespace {

/// A search handed to a worker thread: its own copies in, its rows out.
struct PrimerSearchJob {
    std::string text;
    PrimerParameters params;
    PrimerSearchState state;
    PrimerSearchResult result;
    std::atomic<bool> cancel{false};
    bool complete = false;
};

/// Regions from this many bases on are searched off the interface thread, with a busy cursor and a
/// progress box that can cancel; shorter ones take milliseconds and are searched at once.
constexpr long long kBackgroundSearchFrom = 20000;

void searchInBackground(DnaWindow &w, PrimerListWindow *list) {
    PrimerDesign &design = PrimerDesign::of(w);
    auto job = std::make_shared<PrimerSearchJob>();
    job->text = w.text();
    job->params = design.params;
    job->state = design.search;
    QThread *worker = QThread::create([job] {
        job->complete = searchPrimerCandidates(job->text, job->params, job->state, job->result, &job->cancel);
    });
    auto *progress = new QProgressDialog(trUi("正在查找引物..."), trUi("取消"), 0, 0, &w);
    progress->setObjectName(QStringLiteral("primerSearchProgress"));
    progress->setWindowModality(Qt::WindowModal); // no second search of this window while one runs
    progress->setMinimumDuration(0);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QPointer<QProgressDialog> box(progress);
    QObject::connect(progress, &QProgressDialog::canceled, worker, [job] { job->cancel = true; });
    // Always runs: the cursor and the box go whatever became of the windows meanwhile.
    QObject::connect(worker, &QThread::finished, worker, [box] {
        QApplication::restoreOverrideCursor();
        if (box)
            box->deleteLater();
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Rows only reach a list that is still open, from a search that ran to its end.
    QPointer<DnaWindow> owner(&w);
    QObject::connect(worker, &QThread::finished, list, [job, list, owner] {
        if (!job->complete || !owner)
            return;
        PrimerDesign::of(*owner).search = job->state;
        list->addRows(job->result.forward, job->result.reverse);
    });
    // A list closed mid-search (or the program ending) stops the worker before the memory it reads goes.
    QObject::connect(list, &QObject::destroyed, worker, [job, worker] {
        job->cancel = true;
        worker->wait();
    });
    worker->start();
    progress->show();
}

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
        host->addChildWindow(list, QSize(636, 509), false)->resize(636, 509);
    else
        list->show();
    // The region is chosen here, where its question can be asked.
    choosePrimerRegion(static_cast<long long>(w.text().size()), w.selection(), design.params, design.search, [&w] {
        return showMessage(&w, QString::fromLatin1(kConfirmationCaption), QString::fromLatin1(kSearchEntireQuestion),
                           Buttons::YesNo, Icon::Question) == Answer::Yes;
    });
    if (design.search.regionLength >= kBackgroundSearchFrom) {
        searchInBackground(w, list);
        return;
    }
    PrimerSearchResult result;
    searchPrimerCandidates(w.text(), design.params, design.search, result, nullptr);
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
    bool start = false;
    for (;;) {
        start = dialog.exec() == QDialog::Accepted;
        // Cancel keeps the edited values too; a field that does not read changes nothing.
        const auto bad = dialog.readFields(design.params);
        if (!bad)
            break;
        showInvalidInteger(start ? static_cast<QWidget *>(&dialog) : &w, *bad);
        if (!start)
            return;
        // Confirmed with a bad entry: the dialog stays, the entry selected for its correction.
        for (QLineEdit *field : dialog.findChildren<QLineEdit *>()) {
            if (field->text() == *bad) {
                field->setFocus();
                field->selectAll();
                break;
            }
        }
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
