#include "ui/documents/FeatureListView.h"

#include <QHeaderView>
#include <algorithm>

#include "core/documents/FeatureSpans.h"
#include "core/figures/MapFigure.h"
#include "ui/documents/SequenceEditor.h"

namespace basepad::ui {

namespace {

QString fromBytes(const std::string &s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

QColor featureColour(const std::string &type) {
    // The map view draws features in the same colours: the table lives with the map figure.
    const auto c = figures::featureColour(type);
    return QColor(c.r, c.g, c.b);
}

FeatureListView::FeatureListView(SequenceEditor *editor, QWidget *parent) : QTreeWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("featureList"));
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("类型"), QStringLiteral("位置"), QStringLiteral("标签")});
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
    features_ = std::move(features);
    base_ = features_.empty() ? std::string() : editor_->text();
    refresh(true);
}

void FeatureListView::followEdit() {
    if (features_.empty())
        return;
    const std::string &now = editor_->text();
    const std::size_t before = features_.size();
    features_ = featuresAfterEdit(features_, textEdit(base_, now));
    base_ = features_.empty() ? std::string() : now;
    // While every feature stays, only locations change: typing in a large record keeps its rows.
    refresh(features_.size() != before);
}

void FeatureListView::refresh(bool rebuildRows) {
    if (rebuildRows)
        clear();
    std::vector<SequenceEditor::CellBackground> backgrounds;
    QList<QTreeWidgetItem *> rows;
    for (std::size_t i = 0; i < features_.size(); ++i) {
        const auto &f = features_[i];
        const QColor colour = featureColour(f.type);
        if (rebuildRows) {
            auto *item =
                new QTreeWidgetItem(QStringList{fromBytes(f.type), fromBytes(f.location), fromBytes(featureLabel(f))});
            item->setBackground(0, colour);
            rows.append(item);
        } else {
            topLevelItem(static_cast<int>(i))->setText(1, fromBytes(f.location));
        }
        // The source feature spans the whole record: colouring it would hide the others.
        if (f.type == "source")
            continue;
        for (const auto &span : featureSpans(f.location))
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
    const auto spans = featureSpans(features_[static_cast<std::size_t>(row)].location);
    if (spans.empty())
        return;
    std::size_t lo = spans.front().start, hi = spans.front().end;
    for (const auto &s : spans) {
        lo = std::min(lo, s.start);
        hi = std::max(hi, s.end);
    }
    hi = std::min(hi, editor_->text().size());
    if (lo >= hi)
        return;
    editor_->setSelection({lo, hi - lo});
    editor_->scrollToCaret();
    setCurrentItem(topLevelItem(row));
    emit featureSelected();
}

} // namespace basepad::ui
