#pragma once
#include <QColor>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "core/documents/Features.h"

namespace basepad::ui {

class SequenceEditor;

/// The light colour a feature type is shown in under the sequence text.
QColor featureColour(const std::string &type);

/// The DNA window's feature list (type, location, label, note): it keeps the record's features with
/// the text they refer to, carries them through the editor's changes (lengthened, shortened,
/// moved or removed as editors do; undo gives back exactly what was there), paints their spans
/// under the text, and selects a feature's span when its row is clicked.
class FeatureListView : public QTreeWidget {
    Q_OBJECT
public:
    FeatureListView(SequenceEditor *editor, QWidget *parent = nullptr);

    /// The features of the editor's current text, read with it: the step of the history that
    /// brought the text brings the table too. An empty list hides the view.
    void setFeatures(std::vector<basepad::Feature> features);
    const std::vector<basepad::Feature> &features() const { return features_; }

    /// The topology the locations are read with (a feature across the origin needs a circle).
    void setCircular(bool circular);

    /// Selects the span of feature row (first to last base it covers) in the editor.
    void selectFeature(int row);

signals:
    void featureSelected();
    /// A new edit removed features: "Removed feature: CDS lacZ" (type and label of each).
    void featuresRemoved(const QString &message);

private:
    class TableChange;
    void followEdit();
    /// The change to the table the latest edit's step keeps; nullptr while the history is walked.
    TableChange *latestTableChange();
    void stepUndone(const TableChange &change);
    void stepRedone(const TableChange &change);
    /// Shows features as the table of the editor's current text.
    void showTable(std::vector<basepad::Feature> features);
    void refresh(bool rebuildRows);

    SequenceEditor *editor_;
    std::vector<basepad::Feature> features_;
    std::string base_; ///< the text the features' positions refer to
    bool circular_ = false;
};

} // namespace basepad::ui
