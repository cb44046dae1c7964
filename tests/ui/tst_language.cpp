/*
 * Checks that the interface shows text in the chosen language. It checks that the English
 * translation file covers every message and that the language choice is stored, with Chinese as
 * the default. It also checks that a full session shows no stray several-word English captions
 * under Chinese and no Chinese under English. sessionTexts opens a frame with each kind of window,
 * and collectTexts walks every widget tree to gather what a user reads. initTestCase must run
 * first: it moves settings into a temporary folder and installs recording dialogs. The English
 * test installs English and nothing restores it, so it is declared last among the slots, which
 * QTest runs in order.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include "ui/alignment/AlignmentWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/common/Language.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/FindDialog.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/RecordsChooser.h"
#include "ui/primers/PrimerEvaluationWindow.h"
#include "ui/restriction/MapViewWindow.h"
#include "ui/restriction/RestrictionCommands.h"
#include "ui/restriction/RestrictionMapWindow.h"
#include "ui/tools/ToolCommands.h"

#include "support/RecordingDialogs.h"

using namespace basepad::ui;
using namespace basepad::ui::testing;

namespace {

// Matches any code point in U+4E00–U+9FFF. Han characters outside that block, and CJK punctuation,
// do not count, so a string like "ΔTm" or "。" gives false. The expression is static so it is
// compiled only once.
bool hasChinese(const QString &s) {
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return s.contains(han);
}

/// Every text a user reads on w and its children: titles, menus (all levels), labels, buttons,
/// hints, group and column captions, tabs and list choices.
void collectTexts(QWidget *w, QStringList &out) {
    // The recursion on menus below passes each menu in as w, so menu titles and hints are gathered
    // here too.
    out << w->windowTitle() << w->toolTip();
    for (QAction *a : w->actions()) {
        // Actions parented by a sub-window belong to the platform's system menu, which is named in
        // the platform's language, not the program's.
        if (qobject_cast<QMdiSubWindow *>(a->parent()))
            continue;
        out << a->text() << a->toolTip();
        if (a->menu())
            collectTexts(a->menu(), out);
    }
    // findChildren is recursive, so every descendant is visited. Menus reached both here and by
    // the action recursion are gathered twice; sessionTexts removes the duplicates.
    for (QWidget *c : w->findChildren<QWidget *>()) {
        // The sub-windows' system menus are the platform's own, in its language.
        if (qobject_cast<QMenu *>(c) && qobject_cast<QMdiSubWindow *>(c->parentWidget()))
            continue;
        // Only the title is taken here. The sub-window's contents are still visited, because they
        // are also descendants of w.
        if (qobject_cast<QMdiSubWindow *>(c)) {
            out << c->windowTitle();
            continue;
        }
        out << c->toolTip();
        if (auto *l = qobject_cast<QLabel *>(c))
            out << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            out << b->text();
        if (auto *g = qobject_cast<QGroupBox *>(c))
            out << g->title();
        if (auto *t = qobject_cast<QTabWidget *>(c))
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i);
        // A header with no model has no captions; headerData uses the display role.
        if (auto *h = qobject_cast<QHeaderView *>(c); h && h->model())
            for (int i = 0; i < h->count(); ++i)
                out << h->model()->headerData(i, h->orientation()).toString();
        if (auto *box = qobject_cast<QComboBox *>(c))
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
        // For child widgets only the action text is taken, not its tooltip.
        for (QAction *a : c->actions()) {
            if (qobject_cast<QMdiSubWindow *>(a->parent())) // the platform's sub-window menu
                continue;
            out << a->text();
            if (a->menu())
                collectTexts(a->menu(), out);
        }
    }
}

/// The windows of a session: the frame with a DNA and a protein window, the alignment window, both
/// maps, the find dialog, the ORF finder, the record chooser and the primer evaluation window.
QStringList sessionTexts(const QString &sequenceFile) {
    // Snapshot taken so that only the windows this session opens are collected and deleted.
    const QWidgetList before = QApplication::topLevelWidgets();
    MainWindow frame;
    frame.show();
    // The frame may already start with a DNA window; one is made only if it does not.
    DnaWindow *dna = frame.currentDnaWindow();
    if (!dna)
        dna = frame.newDnaWindow();
    dna->readFile(sequenceFile);
    ProteinWindow *protein = frame.newProteinWindow();
    openAlignmentWindow(*dna, &frame);
    openRestrictionMap(*dna);
    openMapView(*dna);
    openOrfFinder(*dna);
    auto *find = new FindDialog(basepad::SeqKind::Dna, &frame, &frame, dna);
    find->show();
    dna->actions().evaluatePrimer->trigger();
    // The chooser is gathered directly rather than through the top-level scan below.
    auto *chooser = new RecordsChooser(*protein, protein);
    QStringList texts;
    collectTexts(&frame, texts);
    collectTexts(chooser, texts);
    QList<QPointer<QWidget>> opened;
    // Windows opened above that are top-level are gathered. Only parentless ones are deleted here;
    // the rest go with their parent when the frame is destroyed on return.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != &frame && !before.contains(top)) {
            collectTexts(top, texts);
            if (!top->parent())
                opened << top;
        }
    // Marks each sequence window unmodified, so the frame's teardown meets no unsaved edits.
    for (QMdiSubWindow *sub : frame.mdiArea()->subWindowList())
        if (auto *w = qobject_cast<SequenceWindow *>(sub->widget()))
            w->setModified(false);
    // Nothing of this session is left for the next.
    for (const QPointer<QWidget> &w : opened)
        delete w.data();
    // Widgets without a tooltip or title add empty strings, which are dropped here.
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
    RecordingDialogs fake_;
    // Holds both the settings folder and the plasmid file, so each run starts with no stored
    // language choice.
    QTemporaryDir dir_;

    QString plasmid() const { return dir_.filePath(QStringLiteral("p.gb")); }

private slots:
    void initTestCase() {
        // The remembered choice goes to a folder of the test's own.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
        // fake_ records shown messages; the language test counts them.
        setDialogs(&fake_);
        QFile f(plasmid());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A 24-base circular GenBank record (10 + 10 + 4 bases) with one gene feature over bases
        // 1..12.
        f.write("LOCUS       p 24 bp DNA circular\nFEATURES             Location/Qualifiers\n"
                "     gene            1..12\n                     /gene=\"x\"\nORIGIN\n"
                "        1 gaattcatga aagaattcaa ggcc\n//\n");
    }
    void cleanupTestCase() { setDialogs(nullptr); }

    // Walks the .ts file as XML. Each translation is attributed to the last source read, which
    // relies on source preceding translation inside each message. A message counts as untranslated
    // if it is marked unfinished, is empty, or still contains Han characters.
    void englishFileTranslatesEveryText() {
        QFile ts(QStringLiteral(BASEPAD_TRANSLATIONS "/basepad_en.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        QString source;
        int messages = 0;
        QStringList untranslated;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
                const QString english = xml.readElementText();
                ++messages;
                if (unfinished || english.isEmpty() || hasChinese(english))
                    untranslated << source;
            }
        }
        QVERIFY(!xml.hasError());
        // A floor on the count, so an empty or cut-off file cannot pass with an empty list.
        QVERIFY(messages > 200);
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(" | "))));
    }

    void languageChoiceIsRememberedChineseByDefault() {
        // With the fresh settings folder nothing is stored yet, so this checks the default.
        QCOMPARE(chosenLanguage(), QString::fromLatin1(kChinese));
        setChosenLanguage(QString::fromLatin1(kEnglish));
        QCOMPARE(chosenLanguage(), QString::fromLatin1(kEnglish));
        setChosenLanguage(QString::fromLatin1(kChinese));
        // The menu item: in both languages, under "帮助"; a choice is stored and said to apply at the next start.
        MainWindow frame;
        QMenu *language = nullptr;
        // The help menu is found by its translated caption. The language item is found by its
        // fixed bilingual caption, which is never translated.
        for (QAction *top : frame.menuBar()->actions())
            if (top->menu() && top->text() == trUi("帮助"))
                for (QAction *a : top->menu()->actions())
                    if (a->text() == QString::fromUtf8("语言 / Language"))
                        language = a->menu();
        QVERIFY(language);
        // Two choices; the first, Chinese, is checked since Chinese was just stored.
        QCOMPARE(language->actions().size(), 2);
        QVERIFY(language->actions()[0]->isChecked());
        language->actions()[1]->trigger();
        QCOMPARE(chosenLanguage(), QString::fromLatin1(kEnglish));
        // Choosing shows exactly one message through the recording dialogs.
        QCOMPARE(fake_.shown.size(), 1);
        // Chinese is restored so the next test sessions run in Chinese.
        setChosenLanguage(QString::fromLatin1(kChinese));
    }

    void chineseWindowsShowNoEnglishCaption() {
        // Chinese: menu items and window titles are Chinese, but for names and the first release's
        // English words (file formats, tool names, units).
        const QStringList english = {QStringLiteral("Basepad"), QStringLiteral("Open"), QStringLiteral("DNAs"),
                                     QStringLiteral("English"), QStringLiteral("OK"),   QStringLiteral("ΔTm")};
        QStringList wrong;
        for (const QString &t : sessionTexts(plasmid())) {
            // Keeps only ASCII letters and spaces and collapses runs of spaces. For example,
            // "Delta G (37 C)" becomes "Delta G C", which is three words.
            const QString words = QString(t).remove(QRegularExpression(QStringLiteral("[^A-Za-z ]"))).simplified();
            // The platform's own item of the sub-windows' menus, which it names in its language.
            if (QString(t).remove(QLatin1Char('&')) == QLatin1String("Stay on Top"))
                continue;
            // Genetic codes go by their published names ("1. Standard; SGC0").
            if (t.contains(QRegularExpression(QStringLiteral("^\\d+\\. "))))
                continue;
            // A caption is flagged if it has no Han character, has two or more words and is not in
            // the allowed list. A caption of symbols only becomes "", which splits into one part
            // and passes.
            if (!hasChinese(t) && words.split(QLatin1Char(' ')).size() >= 2 && !english.contains(t))
                wrong << t;
        }
        // Several-word English captions: the ones the first release had, and no others.
        const QStringList firstRelease = {QStringLiteral("Pair Position"),  QStringLiteral("Primer Sequences"),
                                          QStringLiteral("Delta G (37 C)"), QStringLiteral("Delta H"),
                                          QStringLiteral("Delta S"),        QStringLiteral("Tm in PCR")};
        for (const QString &t : firstRelease)
            wrong.removeAll(t);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
    }

    void englishWindowsShowNoChineseCaption() {
        // From here on the process runs in English; the check on the File menu confirms the
        // translator is active.
        QVERIFY(installLanguage(QString::fromLatin1(kEnglish)));
        QCOMPARE(trUi("文件"), QStringLiteral("File"));
        QStringList wrong;
        for (const QString &t : sessionTexts(plasmid()))
            if (hasChinese(t) && t != QString::fromUtf8("语言 / Language") && t != QString::fromUtf8("中文"))
                wrong << t;
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
