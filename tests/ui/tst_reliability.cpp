// The desktop program's side of reliability: its arguments, interrupted saves offered at start, files
// too large, and running out of memory in one command.
#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

#include <sys/wait.h>
#include <unistd.h>

#include "core/util/SafeFile.h"
#include "ui/app/GuardedApplication.h"
#include "ui/app/MainWindow.h"
#include "ui/app/StartupArguments.h"
#include "ui/common/InterruptedSaves.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"

#include "support/RecordingDialogs.h"

using namespace basepad::ui;
using namespace basepad::ui::testing;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes, binary mode, so nothing is translated.
std::string slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An object whose events run out of memory, as a command on a too-large file would.
class Greedy : public QObject {
public:
    // Throws on every event it gets, so one sendEvent is enough to make a command run out of
    // memory.
    bool event(QEvent *) override { throw std::bad_alloc(); }
};

} // namespace

class TestReliability : public QObject {
    Q_OBJECT
    RecordingDialogs fake;

private slots:
    // Sets No as the fake's standing answer and installs it once for every test in the class.
    void initTestCase() {
        fake.answer = Answer::No;
        setDialogs(&fake);
    }
    // Uninstalls the fake so the dialog code keeps no pointer to it once the test object is gone.
    void cleanupTestCase() { setDialogs(nullptr); }
    // Runs before each test, so the dialogs recorded and answers queued by one test never carry
    // into the next.
    void init() {
        fake.shown.clear();
        fake.answers.clear();
    }

    // The cases show the rules: a word starting with a dash is still a file, "--" makes every
    // later word a file, and "--align" takes the next word as the alignment file; in the last case
    // the first "--align" reads x.aln and the one after "--" is a file.
    void argumentsAreFilesNotQtOptions() {
        const struct {
            QStringList arguments;
            QString alignFile;
            QStringList files;
        } cases[] = {
            {{"-reverse"}, {}, {"-reverse"}},
            {{"--", "-reverse", "--align"}, {}, {"-reverse", "--align"}},
            {{"./-style", "a.dna"}, {}, {"./-style", "a.dna"}},
            {{"a.dna", "--align", "x.aln", "b.dna"}, "x.aln", {"a.dna", "b.dna"}},
            {{"--align", "x.aln", "--", "--align"}, "x.aln", {"--align"}},
        };
        for (const auto &c : cases) {
            const StartupArguments parsed = parseStartupArguments(c.arguments);
            QCOMPARE(parsed.alignFile, c.alignFile);
            QCOMPARE(parsed.files, c.files);
        }
    }

    // A save in place killed halfway: the next start asks, Yes restores the whole new file, No drops the copy.
    void interruptedSaveIsOffered() {
        QTemporaryDir dir;
        // Moves XDG_CACHE_HOME into the temporary directory, so whatever the save code keeps there
        // is removed with it.
        qputenv("XDG_CACHE_HOME", (dir.path() + "/cache").toLocal8Bit());
        const fs::path doc = (dir.path() + "/doc.dna").toStdString();
        const std::string newText(700'000, 'C');
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            std::ofstream(doc, std::ios::binary) << "old text";
            // create_hard_link fails when the link already exists, so the one left by the previous
            // pass is removed first.
            fs::remove(doc.string() + ".link");
            fs::create_hard_link(doc, doc.string() + ".link");
            // The save runs in a forked child, so SIGKILL can stop it while the target is partly
            // written without ending the test itself.
            const pid_t child = ::fork();
            if (child == 0) {
                basepad::detail::setSaveStepHook([](basepad::detail::SaveStep at) {
                    if (at == basepad::detail::SaveStep::targetPartlyWritten)
                        ::raise(SIGKILL);
                });
                basepad::saveFile(doc, newText);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            // The child must have died by the signal, leaving a file that holds neither the old
            // text nor the whole 700,000 letters.
            QVERIFY(WIFSIGNALED(status));
            const std::string broken = slurp(doc);
            QVERIFY(broken != newText && broken != "old text");

            fake.shown.clear();
            fake.answers = {answer};
            offerInterruptedSaves(nullptr);
            QCOMPARE(fake.texts(), QStringList{QStringLiteral("A save of %1 was interrupted; restore the saved copy?")
                                                   .arg(QString::fromStdString(fs::canonical(doc).string()))});
            // Only a Yes answer gives back the full new text.
            QCOMPARE(slurp(doc) == newText, answer == Answer::Yes);
            fake.shown.clear();
            offerInterruptedSaves(nullptr); // settled either way: not asked again
            QVERIFY(fake.shown.isEmpty());
        }
    }

    // A file too large is refused with its size; memory running out in one command leaves the others.
    void tooLargeAndOutOfMemory() {
        MainWindow frame;
        DnaWindow *kept = frame.newDnaWindow();
        kept->setText("ACGT");
        QTemporaryDir dir;
        const fs::path huge = (dir.path() + "/huge.dna").toStdString();
        std::ofstream(huge) << "ACGT";
        // Grows the 4-byte file to 100 << 30 bytes, the 100 GB that the refusal reports.
        fs::resize_file(huge, std::uintmax_t{100} << 30);
        QVERIFY(!frame.newDnaWindow()->readFile(QString::fromStdString(huge.string())));
        QCOMPARE(fake.texts(), QStringList{"File too large: 100 GB (the limit is 4 GB)"});

        fake.shown.clear();
        Greedy greedy;
        QEvent event(QEvent::User);
        // The bad_alloc thrown during delivery comes back as an "Out of memory" message instead of
        // ending the program, and the other window keeps its text.
        QCoreApplication::sendEvent(&greedy, &event);
        QCOMPARE(fake.texts(), QStringList{"Out of memory"});
        QCOMPARE(kept->text(), std::string("ACGT"));
        frame.mdiArea()->closeAllSubWindows();
    }
};

// Its own main instead of QTEST_MAIN, so the application object is a GuardedApplication, which the
// out-of-memory test relies on.
int main(int argc, char **argv) {
    GuardedApplication app(argc, argv);
    TestReliability test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reliability.moc"
