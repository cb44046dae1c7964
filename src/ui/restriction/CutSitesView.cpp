/*
 * Lists the restriction sites of one sequence, sums up which enzymes cut once or not at all, and
 * gives fragment lengths for the enzymes ticked in a digest list. A new sequence, the circular box
 * or a new enzyme set each lead to search, which runs find over the basic enzyme table or
 * findInSet over a named set. Both return a CutSitesFound, which showFound puts into the widgets
 * before it calls digest. Between calls the view keeps text_, setName_, and the cut lists cuts_ or
 * setCuts_; digest reads them back through the index stored on each list item.
 */
#include "ui/restriction/CutSitesView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "core/restriction/EnzymeSites.h"
#include "core/restriction/EnzymeTable.h"
#include "ui/common/UiText.h"

namespace basepad::ui {

namespace {

// Table names and sites arrive as string_views and are read as Latin-1 over exactly size() bytes,
// so no terminating zero is needed.
QString text(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

QPlainTextEdit *readOnlyText(QWidget *parent, const QString &name) {
    auto *t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return t;
}

// The unique cutters and non-cutters as the tab's summary shows them.
QString cuttersSummary(const QStringList &unique, const QStringList &none) {
    // Produces two paragraphs, each a count in brackets followed by the names joined with commas.
    // An empty list shows a count of 0 and nothing after the colon.
    return trUi("单切酶 (%1): %2\n\n不切酶 (%3): %4")
        .arg(unique.size())
        .arg(unique.join(QStringLiteral(", ")))
        .arg(none.size())
        .arg(none.join(QStringLiteral(", ")));
}

} // namespace

CutSitesView::CutSitesView(QWidget *parent) : QWidget(parent) {
    circularBox = new QCheckBox(trUi("环状序列 (circular)"), this);
    circularBox->setObjectName(QStringLiteral("circular"));
    enzymeSetBox = new QComboBox(this);
    enzymeSetBox->setObjectName(QStringLiteral("enzymeSet"));
    for (const auto &name : enzymeSetNames())
        enzymeSetBox->addItem(QString::fromStdString(name));

    siteList = new QTreeWidget(this);
    siteList->setObjectName(QStringLiteral("cutSiteList"));
    siteList->setHeaderLabels({trUi("酶"), trUi("位点"), trUi("链"), trUi("位置"), trUi("切割位置")});
    siteList->setRootIsDecorated(false);
    siteList->setUniformRowHeights(true);
    siteList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    siteList->setColumnWidth(0, 75);
    siteList->setColumnWidth(1, 110);
    siteList->setColumnWidth(2, 40);
    siteList->setColumnWidth(3, 70);

    summary = readOnlyText(this, QStringLiteral("cutterSummary"));
    digestEnzymes = new QListWidget(this);
    digestEnzymes->setObjectName(QStringLiteral("digestEnzymes"));
    fragmentText = readOnlyText(this, QStringLiteral("fragments"));

    auto *right = new QWidget(this);
    auto *side = new QVBoxLayout(right);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(summary, 2);
    side->addWidget(new QLabel(trUi("酶切 (勾选的酶):"), right));
    side->addWidget(digestEnzymes, 2);
    side->addWidget(new QLabel(trUi("片段长度 (bp):"), right));
    side->addWidget(fragmentText, 1);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(siteList);
    split->addWidget(right);
    split->setSizes({400, 380});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *options = new QHBoxLayout;
    options->addWidget(circularBox);
    options->addStretch(1);
    options->addWidget(new QLabel(trUi("酶组:"), this));
    options->addWidget(enzymeSetBox);
    layout->addLayout(options);
    layout->addWidget(split, 1);

    // Toggling circular reruns the whole search. A change to a digest item, such as a tick, reruns
    // only the digest.
    connect(circularBox, &QCheckBox::toggled, this, [this] { search(); });
    connect(enzymeSetBox, &QComboBox::currentTextChanged, this, [this](const QString &name) { setEnzymeSet(name); });
    connect(digestEnzymes, &QListWidget::itemChanged, this, [this] { digest(); });
}

void CutSitesView::setSequence(const std::string &sequence) {
    text_ = sequence;
    search();
}

void CutSitesView::setCircular(bool circular) { circularBox->setChecked(circular); }

bool CutSitesView::isCircular() const { return circularBox->isChecked(); }

void CutSitesView::search() {
    // The set name "basic" selects the built-in table, and any other name goes through enzymeSet;
    // the result is shown at once.
    showFound(setName_ == "basic" ? find(text_, isCircular()) : findInSet(text_, isCircular(), setName_));
}

void CutSitesView::setEnzymeSet(const QString &name) {
    // A name that is already chosen, or one enzymeSet does not know, is ignored, and the current
    // set and results stay in place.
    if (name.toStdString() == setName_ || !basepad::enzymeSet(name.toStdString()))
        return;
    setName_ = name.toStdString();
    {
        // The box is updated quietly so the change does not echo back through currentTextChanged,
        // and search runs only once.
        const QSignalBlocker quiet(enzymeSetBox);
        enzymeSetBox->setCurrentText(name);
    }
    search();
}

CutSitesFound CutSitesView::findInSet(std::string text, bool circular, const std::string &setName) {
    CutSitesFound found;
    found.text = std::move(text);
    found.circular = circular;
    found.setName = setName;
    // An unknown set name gives no enzymes, so the result has no rows and empty summary lists.
    const auto enzymes = basepad::enzymeSet(setName).value_or(std::vector<const RestrictionEnzyme *>{});
    QStringList unique, none;
    for (const auto &e : findEnzymeSites(found.text, circular, enzymes)) {
        const QString name = QString::fromStdString(e.enzyme->name);
        for (const auto &site : e.sites) {
            QStringList cuts;
            for (const auto &c : site.cuts)
                cuts << QString::number(c.top + 1);
            // The methylation flags add a suffix: both flags give " dam,dcm", a single flag gives
            // its own name, and neither adds nothing.
            QString mark = site.dam && site.dcm ? QStringLiteral(" dam,dcm")
                           : site.dam           ? QStringLiteral(" dam")
                           : site.dcm           ? QStringLiteral(" dcm")
                                                : QString();
            // Rows are held as unique_ptr until showFound hands them to the tree, so the rows of a
            // result that is never shown are freed.
            found.rows.push_back(std::make_unique<QTreeWidgetItem>(
                QStringList{name, QString::fromStdString(e.enzyme->site), QString(QLatin1Char(site.strand)),
                            QString::number(site.position),
                            (cuts.isEmpty() ? QStringLiteral("-") : cuts.join(QLatin1Char(','))) + mark}));
        }
        // An enzyme with no sites counts as a non-cutter, and one counts as unique when its cut
        // list has exactly one entry. Only enzymes with at least one cut enter setCuts, which the
        // digest list is built from.
        if (e.sites.empty())
            none << name;
        else if (e.cuts.size() == 1)
            unique << name;
        if (!e.cuts.empty())
            found.setCuts.emplace_back(name, e.cuts);
    }
    found.summary = cuttersSummary(unique, none);
    return found;
}

CutSitesFound CutSitesView::find(std::string text, bool circular) {
    CutSitesFound found;
    found.text = std::move(text);
    found.circular = circular;
    // Searches every enzyme of the basic table; iota fills the indexes 0 to kEnzymeCount - 1.
    std::vector<std::size_t> all(kEnzymeCount);
    std::iota(all.begin(), all.end(), std::size_t{0});
    found.cuts = findCutSites(found.text, circular, all);
    const auto &table = enzymeTable();
    QStringList unique, none;
    for (const auto &e : found.cuts) {
        const Enzyme &enzyme = table[e.enzyme];
        for (const auto &site : e.sites)
            found.rows.push_back(std::make_unique<QTreeWidgetItem>(QStringList{
                basepad::ui::text(enzyme.name), basepad::ui::text(enzyme.site), QString(QLatin1Char(site.strand)),
                QString::number(site.position), site.cut ? QString::number(*site.cut) : QStringLiteral("-")}));
        if (e.sites.empty())
            none << basepad::ui::text(enzyme.name);
        else if (e.sites.size() == 1)
            unique << basepad::ui::text(enzyme.name);
    }
    found.summary = cuttersSummary(unique, none);
    return found;
}

void CutSitesView::showFound(CutSitesFound found) {
    // Only the text and the circular flag of such a result are kept. Its rows are dropped and the
    // search runs again with the chosen set.
    if (found.setName != setName_) {
        // A search of the basic table (the map window's own) while another set is chosen.
        text_ = std::move(found.text);
        {
            const QSignalBlocker quiet(circularBox);
            circularBox->setChecked(found.circular);
        }
        return search();
    }
    text_ = std::move(found.text);
    // find fills cuts and findInSet fills setCuts. Both are replaced here, so the digest list
    // below draws on whichever list the last search produced.
    cuts_ = std::move(found.cuts);
    setCuts_ = std::move(found.setCuts);
    {
        const QSignalBlocker quiet(circularBox); // already searched that way
        circularBox->setChecked(found.circular);
    }
    const auto &table = enzymeTable();

    siteList->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(static_cast<qsizetype>(found.rows.size()));
    for (auto &row : found.rows)
        rows.append(row.release());
    siteList->addTopLevelItems(rows);
    summary->setPlainText(found.summary);

    // The digest list keeps the ticks of enzymes that still cut.
    QStringList ticked;
    // Ticked names are collected before the list is cleared, and a new item is ticked again when
    // its name matches. An enzyme that no longer cuts drops out of the list and so loses its tick.
    for (int i = 0; i < digestEnzymes->count(); ++i)
        if (digestEnzymes->item(i)->checkState() == Qt::Checked)
            ticked << digestEnzymes->item(i)->text();
    // Signals stay blocked while the list is rebuilt, so adding or ticking items does not rerun
    // digest for each one; digest runs once at the end instead.
    const QSignalBlocker block(digestEnzymes);
    digestEnzymes->clear();
    for (const auto &e : cuts_) {
        if (e.cuts.empty())
            continue;
        auto *item = new QListWidgetItem(basepad::ui::text(table[e.enzyme].name), digestEnzymes);
        // For the basic table the item data is the enzyme's table index. For a named set (the loop
        // below) it is the index into setCuts_, and digest reads it according to setName_.
        item->setData(Qt::UserRole, static_cast<int>(e.enzyme));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    for (std::size_t k = 0; k < setCuts_.size(); ++k) {
        auto *item = new QListWidgetItem(setCuts_[k].first, digestEnzymes);
        item->setData(Qt::UserRole, static_cast<int>(k));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    digest();
}

void CutSitesView::digest() {
    std::vector<std::size_t> cuts;
    QStringList names;
    for (int i = 0; i < digestEnzymes->count(); ++i) {
        const QListWidgetItem *item = digestEnzymes->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        names << item->text();
        const auto enzyme = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
        // For a named set the stored index picks the enzyme's own cut list in setCuts_, and at()
        // throws if the index is out of range.
        if (setName_ != "basic") {
            const auto &own = setCuts_.at(enzyme).second;
            cuts.insert(cuts.end(), own.begin(), own.end());
            continue;
        }
        for (const auto &e : cuts_)
            if (e.enzyme == enzyme)
                cuts.insert(cuts.end(), e.cuts.begin(), e.cuts.end());
    }
    // Sorting and then removing repeats merges shared positions. For example, cuts {5, 3, 5}
    // become {3, 5}, so two enzymes that cut at one place make a single cut.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // With nothing ticked there are no fragments and the text box is emptied. Otherwise the box
    // shows the ticked names joined by " + ", then linear or circular in brackets, then the
    // lengths joined with commas.
    fragments_ = names.isEmpty() ? std::vector<std::size_t>{} : fragmentLengths(cuts, text_.size(), isCircular());
    QStringList lengths;
    for (std::size_t f : fragments_)
        lengths << QString::number(f);
    fragmentText->setPlainText(names.isEmpty() ? QString()
                                               : QStringLiteral("%1 (%2): %3")
                                                     .arg(names.join(QStringLiteral(" + ")))
                                                     .arg(isCircular() ? trUi("环状") : trUi("线性"))
                                                     .arg(lengths.join(QStringLiteral(", "))));
}

} // namespace basepad::ui
