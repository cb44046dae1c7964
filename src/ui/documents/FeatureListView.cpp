#include "ui/documents/FeatureListView.h"

#include <QHeaderView>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/documents/FeatureSpans.h"
#include "core/figures/MapFigure.h"
#include "ui/common/UiText.h"
#include "ui/documents/SequenceEditor.h"

namespace basepad::ui {

namespace {

QString fromBytes(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

/// Undoes the rounds of a step, the latest first, on the table the reverse edit carried back.
void undoRounds(std::vector<basepad::Feature> &features, const std::vector<basepad::FeatureEditChanges> &rounds) {
    for (auto round = rounds.rbegin(); round != rounds.rend(); ++round)
        basepad::undoFeatureEdit(features, *round);
}

} // namespace

/// What one step of the history did to the feature table beyond moving features along, which
/// the reverse edit undoes by itself. Only a step that removes or alters features, or reads a
/// record, keeps one, so a long history of edits around the features holds no copies of the table.
class FeatureListView::TableChange : public SequenceEditor::StepExtra {
public:
    explicit TableChange(FeatureListView &view) : view_(view) {}
    void undo() override { view_.stepUndone(*this); }
    void redo() override { view_.stepRedone(*this); }

    /// The features the edit removed or altered, one round per edit (a typed run is one step made
    /// of several).
    std::vector<basepad::FeatureEditChanges> rounds;
    /// A read record replaces the whole table.
    std::optional<std::vector<basepad::Feature>> before, after;

private:
    FeatureListView &view_;
};

QColor featureColour(const std::string &type) {
    // The map view draws features in the same colours: the table lives with the map figure.
    const auto c = figures::featureColour(type);
    return QColor(c.r, c.g, c.b);
}

FeatureListView::FeatureListView(SequenceEditor *editor, QWidget *parent) : QTreeWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("featureList"));
    setColumnCount(4);
    setHeaderLabels({trUi("类型"), trUi("位置"), trUi("标签"), trUi("备注")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnWidth(0, 110);
    setColumnWidth(1, 220);
    header()->setStretchLastSection(true);
    setFixedHeight(130);
    hide();
    connect(editor_, &SequenceEditor::textChanged, this, &FeatureListView::followEdit);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { selectFeature(indexOfTopLevelItem(item)); });
}

void FeatureListView::setFeatures(std::vector<basepad::Feature> features) {
    const basepad::TextChange *edit = editor_->latestEditChange();
    TableChange *change = nullptr;
    if (edit && !(features.empty() && features_.empty()))
        change = latestTableChange();
    if (change) {
        // The table before the step: what is left of it carried back to the text before, and
        // what the text change itself removed or altered given back.
        std::vector<basepad::Feature> before = features_;
        if (!before.empty()) {
            std::string old = editor_->text();
            old.replace(edit->pos, edit->inserted.size(), edit->removed);
            before = featuresAfterEdit(before, textEdit(editor_->text(), old), editor_->text().size(), circular_);
        }
        undoRounds(before, change->rounds);
        change->before = std::move(before);
        change->after = features;
    }
    showTable(std::move(features));
}

void FeatureListView::showTable(std::vector<basepad::Feature> features) {
    features_ = std::move(features);
    base_ = features_.empty() ? std::string() : editor_->text();
    refresh(true);
}

FeatureListView::TableChange *FeatureListView::latestTableChange() {
    return dynamic_cast<TableChange *>(
        editor_->latestEditExtra([this] { return std::make_unique<TableChange>(*this); }));
}

void FeatureListView::followEdit() {
    if (features_.empty())
        return;
    const std::string &now = editor_->text();
    const std::size_t before = features_.size();
    basepad::FeatureEditChanges changes;
    std::vector<basepad::Feature> kept =
        featuresAfterEdit(features_, textEdit(base_, now), base_.size(), circular_, &changes);
    // A new edit keeps what it removed or altered with its step; walking the history, the step
    // gives them back itself (undo) or the edit does the same again (redo).
    if (!changes.empty())
        if (TableChange *change = latestTableChange()) {
            if (!changes.removed.empty()) {
                QStringList names;
                for (const auto &[index, f] : changes.removed) {
                    const std::string label = featureLabel(f);
                    names << fromBytes(label.empty() ? f.type : f.type + " " + label);
                }
                emit featuresRemoved(QStringLiteral("Removed feature: ") + names.join(QStringLiteral(", ")));
            }
            change->rounds.push_back(std::move(changes));
        }
    features_ = std::move(kept);
    base_ = features_.empty() ? std::string() : now;
    // While every feature stays, only locations change: typing in a large record keeps its rows.
    refresh(features_.size() != before);
}

void FeatureListView::stepUndone(const TableChange &change) {
    // The text is back and the kept features with it (followEdit); the step gives back the rest.
    if (change.before) {
        showTable(*change.before);
        return;
    }
    std::vector<basepad::Feature> features = std::move(features_);
    undoRounds(features, change.rounds);
    showTable(std::move(features));
}

void FeatureListView::stepRedone(const TableChange &change) {
    // An edit made again removes and alters the same features again by itself; a record brings its table.
    if (change.after)
        showTable(*change.after);
}

void FeatureListView::setCircular(bool circular) {
    if (circular == circular_)
        return;
    circular_ = circular;
    refresh(true);
}

void FeatureListView::refresh(bool rebuildRows) {
    if (rebuildRows)
        clear();
    const std::size_t length = editor_->text().size();
    std::vector<SequenceEditor::CellBackground> backgrounds;
    QList<QTreeWidgetItem *> rows;
    for (std::size_t i = 0; i < features_.size(); ++i) {
        const auto &f = features_[i];
        const QColor colour = featureColour(f.type);
        if (rebuildRows) {
            auto *item =
                new QTreeWidgetItem(QStringList{fromBytes(f.type), fromBytes(f.location), fromBytes(featureLabel(f)),
                                                fromBytes(featureNote(f, length, circular_))});
            item->setBackground(0, colour);
            rows.append(item);
        } else {
            topLevelItem(static_cast<int>(i))->setText(1, fromBytes(f.location));
            topLevelItem(static_cast<int>(i))->setText(3, fromBytes(featureNote(f, length, circular_)));
        }
        // The source feature spans the whole record: colouring it would hide the others.
        if (f.type == "source")
            continue;
        for (const auto &span : featureSpans(f.location, length, circular_))
            backgrounds.push_back({span.start, span.end, colour});
    }
    addTopLevelItems(rows);
    editor_->cellBackgrounds = std::move(backgrounds);
    editor_->viewport()->update();
    setVisible(!features_.empty());
}

void FeatureListView::selectFeature(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= features_.size())
        return;
    const FeatureSpan extent =
        featureExtent(features_[static_cast<std::size_t>(row)].location, editor_->text().size(), circular_);
    const std::size_t lo = extent.start, hi = std::min(extent.end, editor_->text().size());
    if (lo >= hi)
        return;
    editor_->setSelection({lo, hi - lo});
    editor_->scrollToCaret();
    setCurrentItem(topLevelItem(row));
    emit featureSelected();
}

} // namespace basepad::ui
