/*
 * A dialog that gathers DNA parts in order from open windows or files, runs PCR, restriction
 * cloning or assembly on them, and lists the products. The constructor creates input fields
 * according to the reaction: the primers only for PCR, the vector and insert enzymes only for
 * restriction cloning, and the method and Type IIS enzyme only for assembly. run reads only the
 * fields of its own reaction. parts_ and partList grow in step, and run fills products_ and the
 * product table in the same order, so openProduct can use a table row as an index into products_.
 */
#include "ui/cloning/CloningDialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/cloning/Assembly.h"
#include "core/cloning/Pcr.h"
#include "core/cloning/RestrictionCloning.h"
#include "core/documents/SequenceFile.h"
#include "core/restriction/EnzymeSets.h"
#include "core/util/Ascii.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/FeatureListView.h"
#include "ui/documents/WindowHost.h"

using namespace basepad;

namespace basepad::ui {

namespace {

// Assembly breaks out to the shared return, so any value other than the first two gets the
// assembly title.
QString title(CloningDialog::Reaction r) {
    switch (r) {
    case CloningDialog::Reaction::Pcr:
        return QStringLiteral("PCR");
    case CloningDialog::Reaction::RestrictionCloning:
        return trUi("酶切连接");
    case CloningDialog::Reaction::Assembly:
        break;
    }
    return trUi("组装");
}

// Untitled windows get a placeholder name, used both in the window list and for the part's name.
QString windowName(const DnaWindow &w) { return w.windowTitle().isEmpty() ? trUi("(未命名)") : w.windowTitle(); }

} // namespace

CloningDialog::CloningDialog(Reaction reaction, DnaWindow &window, QWidget *parent)
    : QDialog(parent), reaction_(reaction), window_(&window) {
    setWindowTitle(title(reaction));
    auto *layout = new QVBoxLayout(this);

    // The parts: open windows or files, in the order the reaction takes them.
    auto *partsLabel = new QLabel(reaction == Reaction::Pcr                  ? trUi("模板:")
                                  : reaction == Reaction::RestrictionCloning ? trUi("载体, 插入片段:")
                                                                             : trUi("片段 (按顺序):"),
                                  this);
    layout->addWidget(partsLabel);
    partList = new QListWidget(this);
    partList->setMaximumHeight(90);
    layout->addWidget(partList);
    auto *adding = new QHBoxLayout;
    openWindows = new QComboBox(this);
    auto *addWindow = new QPushButton(trUi("添加窗口"), this);
    auto *addFile = new QPushButton(trUi("添加文件..."), this);
    auto *clearParts = new QPushButton(trUi("清除"), this);
    adding->addWidget(openWindows, 1);
    adding->addWidget(addWindow);
    adding->addWidget(addFile);
    adding->addWidget(clearParts);
    layout->addLayout(adding);

    auto *form = new QFormLayout;
    enzymeSet = new QComboBox(this);
    for (const auto &name : enzymeSetNames())
        enzymeSet->addItem(QString::fromStdString(name));
    // On this non-editable combo box, this only selects an item whose text is "commercial".
    enzymeSet->setCurrentText(QStringLiteral("commercial"));
    minimum = new QSpinBox(this);
    // Range 1 to 1000. PCR defaults it to 15 bases paired at the 3' end, assembly to a 20-base
    // minimum overlap. Restriction cloning never reads it.
    minimum->setRange(1, 1000);
    if (reaction == Reaction::Pcr) {
        forwardPrimer = new QLineEdit(this);
        reversePrimer = new QLineEdit(this);
        minimum->setValue(15);
        form->addRow(trUi("正向引物:"), forwardPrimer);
        form->addRow(trUi("反向引物:"), reversePrimer);
        form->addRow(trUi("3' 端配对碱基数:"), minimum);
    } else if (reaction == Reaction::RestrictionCloning) {
        vectorEnzymes = new QLineEdit(this);
        insertEnzymes = new QLineEdit(this);
        form->addRow(trUi("酶组:"), enzymeSet);
        form->addRow(trUi("载体的酶:"), vectorEnzymes);
        form->addRow(trUi("插入片段的酶:"), insertEnzymes);
    } else {
        method = new QComboBox(this);
        method->addItem(QStringLiteral("overlap"));
        method->addItem(QStringLiteral("golden-gate"));
        minimum->setValue(20);
        assemblyEnzyme = new QLineEdit(QStringLiteral("BsaI"), this);
        form->addRow(trUi("方法:"), method);
        form->addRow(trUi("最短重叠:"), minimum);
        form->addRow(trUi("酶组:"), enzymeSet);
        form->addRow(trUi("IIS 型酶:"), assemblyEnzyme);
    }
    layout->addLayout(form);

    auto *runButton = new QPushButton(trUi("运行"), this);
    layout->addWidget(runButton);
    message = new QLabel(this);
    message->setWordWrap(true);
    layout->addWidget(message);
    productList = new QTreeWidget(this);
    productList->setRootIsDecorated(false);
    productList->setHeaderLabels({QStringLiteral("No."), trUi("长度"), trUi("拓扑"),
                                  reaction == Reaction::Assembly ? trUi("顺序") : trUi("方向"), trUi("连接处"),
                                  trUi("校验和")});
    layout->addWidget(productList, 1);
    auto *openButton = new QPushButton(trUi("在新窗口中打开"), this);
    layout->addWidget(openButton);

    connect(addWindow, &QPushButton::clicked, this, [this] {
        const int i = openWindows->currentIndex();
        // The index is checked against windows_, and the entry is tested for null before a part is
        // added.
        if (i >= 0 && static_cast<std::size_t>(i) < windows_.size() && windows_[static_cast<std::size_t>(i)])
            addWindowPart(*windows_[static_cast<std::size_t>(i)]);
    });
    connect(addFile, &QPushButton::clicked, this, [this] {
        const QString path =
            dialogs().openFile(this, trUi("序列文件 (*.gb *.gbk *.fa *.fasta *.embl *.txt);;所有文件 (*)"), QString());
        // An empty path means the file dialog was cancelled. A file that cannot be read is
        // reported and adds no part.
        if (!path.isEmpty() && !addFilePart(path))
            showMessage(this, title(reaction_), QString::fromLatin1(kCannotOpenFile) + QStringLiteral(": ") + path);
    });
    connect(clearParts, &QPushButton::clicked, this, [this] {
        // Both are cleared together so the list widget keeps matching parts_.
        parts_.clear();
        partList->clear();
    });
    connect(runButton, &QPushButton::clicked, this, [this] { run(); });
    connect(openButton, &QPushButton::clicked, this, [this] {
        if (auto *item = productList->currentItem())
            openProduct(productList->indexOfTopLevelItem(item));
    });
    connect(productList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { openProduct(productList->indexOfTopLevelItem(item)); });

    // The window list is filled only here, so windows opened later are not offered. The calling
    // window then becomes part 0, the default PCR template or vector.
    fillOpenWindows();
    addWindowPart(window);
    resize(620, 520);
}

void CloningDialog::fillOpenWindows() {
    openWindows->clear();
    windows_.clear();
    QWidget *frame = window_ && window_->host() ? window_->host()->hostWidget() : nullptr;
    // With a host, every DnaWindow found below the host widget is offered. Without one, only the
    // calling window is listed.
    const QList<DnaWindow *> open = frame ? frame->findChildren<DnaWindow *>() : QList<DnaWindow *>{window_.data()};
    for (DnaWindow *w : open) {
        if (!w)
            continue;
        windows_.emplace_back(w);
        openWindows->addItem(windowName(*w));
    }
}

void CloningDialog::addWindowPart(DnaWindow &w) {
    CloningPart part;
    // completeBaseName drops only the last suffix, so "pUC19.gb" becomes "pUC19".
    part.name = QFileInfo(windowName(w)).completeBaseName().toStdString();
    // The part copies the window's upper-cased text, topology and features as they are now. Later
    // edits in the window do not reach it.
    part.sequence = asciiUpper(w.text());
    part.circular = w.isCircular();
    part.features = w.featureList()->features();
    parts_.push_back(std::move(part));
    partList->addItem(windowName(w));
}

bool CloningDialog::addFilePart(const QString &path) {
    SequenceRecord record;
    // Record 0 is read as DNA. Any status other than Ok returns false and adds nothing.
    if (readSequenceRecord(path.toStdString(), SeqKind::Dna, 0, record) != ReadStatus::Ok)
        return false;
    CloningPart part;
    // The record's own name is preferred, with the file's base name as fallback. The list shows
    // the full file name.
    part.name = record.name.empty() ? QFileInfo(path).completeBaseName().toStdString() : record.name;
    part.sequence = asciiUpper(record.sequence);
    part.circular = record.topology == Topology::Circular;
    part.features = std::move(record.features);
    parts_.push_back(std::move(part));
    partList->addItem(QFileInfo(path).fileName());
    return true;
}

// Names in the field are looked up in the selected enzyme set. An unknown set name gives an empty
// set, so every name is unknown. ok is true only when every name is known and at least one was
// found; an empty field shows "请输入酶名".
std::vector<const RestrictionEnzyme *> CloningDialog::enzymesFrom(const QLineEdit *field, bool &ok) {
    std::string unknown;
    const auto set =
        basepad::enzymeSet(enzymeSet->currentText().toStdString()).value_or(std::vector<const RestrictionEnzyme *>{});
    auto chosen = enzymesNamed(set, field->text().toStdString(), unknown);
    ok = unknown.empty() && !chosen.empty();
    if (!ok)
        message->setText(unknown.empty() ? trUi("请输入酶名") : trUi("未知的酶: ") + QString::fromStdString(unknown));
    return chosen;
}

void CloningDialog::run() {
    // Old results are cleared first, so an early return or a refusal leaves an empty table.
    products_.clear();
    productList->clear();
    message->clear();
    std::string refusal;
    if (reaction_ == Reaction::Pcr) {
        // Returning the void setText call shows the message and leaves run in one statement.
        if (parts_.empty())
            return message->setText(trUi("请添加模板"));
        PcrOptions options;
        options.minAnneal = static_cast<std::size_t>(minimum->value());
        // PCR uses only part 0, and its topology sets whether the template is circular.
        options.circular = parts_[0].circular;
        const std::string forward = forwardPrimer->text().trimmed().toStdString();
        const std::string reverse = reversePrimer->text().trimmed().toStdString();
        const auto result = pcrProducts(parts_[0].sequence, forward, reverse, options);
        refusal = pcrRefusal(result);
        if (refusal.empty())
            for (const auto &p : result.products) {
                CloningProduct product;
                product.sequence = p.sequence;
                // p.from − 1 is stored in the piece while the label keeps from..to as given: from
                // 101 and to 600 store 100 and show "101..600".
                product.pieces.push_back({0, p.from - 1, p.templateLength, false, p.leftTail});
                product.orientation = std::to_string(p.from) + ".." + std::to_string(p.to);
                product.history = "PCR product of " + parts_[0].name + " " + product.orientation +
                                  " with forward primer " + asciiUpper(forward) + " and reverse primer " +
                                  asciiUpper(reverse) + ".";
                products_.push_back(std::move(product));
            }
    } else if (reaction_ == Reaction::RestrictionCloning) {
        // Part 0 is the vector and part 1 the insert; any further parts are ignored.
        if (parts_.size() < 2)
            return message->setText(trUi("请添加载体和插入片段"));
        bool ok = false;
        // The vector's enzymes are checked before the insert's, and the first failure's message
        // stays shown.
        const auto v = enzymesFrom(vectorEnzymes, ok);
        if (!ok)
            return;
        const auto i = enzymesFrom(insertEnzymes, ok);
        if (!ok)
            return;
        auto result = restrictionClone(parts_[0], v, parts_[1], i);
        refusal = result.refusal;
        products_ = std::move(result.products);
    } else {
        if (parts_.empty())
            return message->setText(trUi("请添加片段"));
        AssemblyResult result;
        if (method->currentText() == QStringLiteral("overlap")) {
            result = overlapAssembly(parts_, static_cast<std::size_t>(minimum->value()));
        } else {
            bool ok = false;
            const auto e = enzymesFrom(assemblyEnzyme, ok);
            if (!ok)
                return;
            // front() is reached only when ok, which requires at least one enzyme. Only the first
            // enzyme named is used.
            result = goldenGateAssembly(parts_, *e.front());
        }
        refusal = result.refusal;
        products_ = std::move(result.products);
    }
    // A refusal is shown in place of any product rows.
    if (!refusal.empty())
        return message->setText(QString::fromStdString(refusal));
    // Row n is numbered n + 1 and shows a checksum computed from the sequence together with its
    // topology.
    for (std::size_t n = 0; n < products_.size(); ++n) {
        const auto &p = products_[n];
        QStringList junctions;
        for (const auto &j : p.junctions)
            junctions << QString::fromStdString(j);
        productList->addTopLevelItem(new QTreeWidgetItem(
            {QString::number(n + 1), QString::number(p.sequence.size()),
             p.circular ? QStringLiteral("circular") : QStringLiteral("linear"), QString::fromStdString(p.orientation),
             junctions.join(QStringLiteral(", ")), QString::fromStdString(canonicalChecksum(p.sequence, p.circular))}));
    }
    message->setText(trUi("%1 个产物").arg(products_.size()));
}

DnaWindow *CloningDialog::openProduct(int row) {
    // indexOfTopLevelItem gives −1 for an item it does not hold. That, a row past the products, or
    // a missing window or host returns null.
    if (row < 0 || static_cast<std::size_t>(row) >= products_.size() || !window_ || !window_->host())
        return nullptr;
    const auto &product = products_[static_cast<std::size_t>(row)];
    // The record is built from the product together with the current parts_. Row 0 is named
    // "product1".
    const SequenceRecord record = productRecord(product, parts_, "product" + std::to_string(row + 1));
    DnaWindow *w = window_->host()->newDnaWindow();
    if (!w)
        return nullptr;
    // The new window gets the product's sequence, features, topology and, as its header, the
    // history written by run.
    w->setText(record.sequence, QStringLiteral("cloning product"));
    w->featureList()->setFeatures(record.features);
    w->setCircular(product.circular);
    w->setHeader(QString::fromStdString(product.history));
    return w;
}

} // namespace basepad::ui
