// What saving and reading do to the files at the paths they are given: links, modes, devices, odd
// names, and the leftovers of killed runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "CliRun.h"

namespace fs = std::filesystem;

namespace {

using clitest::CliResult;
using clitest::fileBytes;
using clitest::runCli;

// A private folder for one test, removed with its contents afterwards.
struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "basepad-files-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string &name) const { return (path / name).string(); }
    void write(const std::string &name, const std::string &bytes) const { std::ofstream(path / name) << bytes; }
    // The names in the folder, hidden ones included.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto &e : fs::directory_iterator(path))
            all.push_back(e.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }
};

const std::string kSequence = "ACGTACGTAA";

bool savedHere(const std::string &path) {
    return fileBytes(path).find("10bp DNA Sequence..\r\n" + kSequence) != std::string::npos;
}

mode_t modeOf(const std::string &path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// A shell command that runs the program itself (not in-process) from folder, with the folder as its
// temporary directory, under a time limit.
std::string shell(const Folder &folder, const std::string &command) {
    return "cd '" + folder.path.string() + "' && TMPDIR='" + folder.path.string() + "' timeout 20 " +
           BASEPAD_CLI_PATH + " " + command;
}

} // namespace

TEST(CliSave, KeepsWhatIsAtThePath) {
    Folder d;
    d.write("in.dna", kSequence);

    // A link is followed: the file it leads to is saved and the link stays a link; a dangling link
    // creates its target.
    d.write("real.dna", "old");
    fs::create_symlink("real.dna", d / "link.dna");
    fs::create_symlink("made.dna", d / "dangling.dna");
    for (const char *name : {"link.dna", "dangling.dna"})
        ASSERT_EQ(runCli({"save", d / "in.dna", d / name}).status, 0) << name;
    EXPECT_TRUE(fs::is_symlink(d / "link.dna"));
    EXPECT_TRUE(fs::is_symlink(d / "dangling.dna"));
    EXPECT_TRUE(savedHere(d / "real.dna"));
    EXPECT_TRUE(savedHere(d / "made.dna"));

    // A file's mode is kept; both hard links see the save.
    ::chmod((d / "real.dna").c_str(), 0640);
    ASSERT_EQ(runCli({"save", d / "in.dna", d / "real.dna"}).status, 0);
    EXPECT_EQ(modeOf(d / "real.dna") & 07777, 0640u);
    d.write("one.dna", "old");
    fs::create_hard_link(d / "one.dna", d / "two.dna");
    ASSERT_EQ(runCli({"save", d / "in.dna", d / "one.dna"}).status, 0);
    EXPECT_TRUE(savedHere(d / "two.dna"));
    EXPECT_EQ(fs::hard_link_count(d / "one.dna"), 2u);

    // A new file gets 0666 less the umask.
    const mode_t old = ::umask(027);
    const int status = runCli({"save", d / "in.dna", d / "new.dna"}).status;
    ::umask(old);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(modeOf(d / "new.dna") & 07777, 0640u);

    // A file marked read-only is refused and left as it was (for root too, who could write it).
    d.write("locked.dna", "old");
    ::chmod((d / "locked.dna").c_str(), 0444);
    CliResult locked = runCli({"save", d / "in.dna", d / "locked.dna"});
    EXPECT_EQ(locked.status, 1);
    EXPECT_EQ(locked.err, "Cannot write the file: " + (d / "locked.dna") + "\n");
    EXPECT_EQ(fileBytes(d / "locked.dna"), "old");

    // The longest file name the system allows can be saved: the temporary name does not grow with it.
    const std::string longest(255, 'n');
    ASSERT_EQ(runCli({"save", d / "in.dna", d / longest}).status, 0);
    EXPECT_TRUE(savedHere(d / longest));

    // No temporary is left behind by any of these saves.
    EXPECT_EQ(d.names(), (std::vector<std::string>{"dangling.dna", "in.dna", "link.dna", "locked.dna", "made.dna",
                                                   "new.dna", longest, "one.dna", "real.dna", "two.dna"}));
}

TEST(CliSave, DevicesAreWrittenInPlace) {
    Folder d;
    d.write("in.dna", kSequence);
    ASSERT_EQ(runCli({"save", d / "in.dna", "/dev/null"}).status, 0);
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));

    // Standard output as a pipe, as a shell hands it to a command.
    std::FILE *pipe = ::popen(shell(d, "save in.dna /dev/stdout").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string got;
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        got.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_NE(got.find("10bp DNA Sequence..\r\n" + kSequence), std::string::npos) << got;

    // Standard output as a file, with lines around the save and an earlier line kept by ">>": the save
    // joins them instead of replacing the file.
    d.write("log", "earlier\n");
    const int status = std::system(
        ("{ echo before; " + shell(d, "save in.dna /dev/stdout") + "; echo after; } >>" + (d / "log")).c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = fileBytes(d / "log");
    EXPECT_EQ(log.rfind("earlier\nbefore\nCreated by ", 0), 0u) << log;
    EXPECT_NE(log.find(kSequence + "after\n"), std::string::npos) << log;
}

TEST(CliRead, RefusesWhatNeverEnds) {
    // A device and a named pipe are refused at once (a timeout stands for "never ends").
    Folder d;
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
    const int zero = std::system(shell(d, "read /dev/zero 2>err").c_str());
    EXPECT_TRUE(WIFEXITED(zero) && WEXITSTATUS(zero) == 1) << zero;
    EXPECT_EQ(fileBytes(d / "err"), "Cannot open the file: /dev/zero\n");
    const int fifo = std::system(shell(d, "read fifo >/dev/null 2>err").c_str());
    EXPECT_TRUE(WIFEXITED(fifo) && WEXITSTATUS(fifo) == 1) << fifo;
    EXPECT_EQ(fileBytes(d / "err"), "Cannot open the file: fifo\n");
}

TEST(CliStart, RemovesTheLeftoversOfKilledRuns) {
    // Leftovers nobody holds a lock on, older than a minute, go, whatever process id their name holds;
    // those a run holds locked (this test, standing for a run in another PID namespace), those just made
    // and other names stay.
    Folder d;
    d.write("in.dna", kSequence);
    auto age = [&](const std::string &name) {
        const struct utimbuf hourAgo = {std::time(nullptr) - 3600, std::time(nullptr) - 3600};
        ::utime((d / name).c_str(), &hourAgo);
    };
    auto hold = [&](const std::string &name) {
        const int fd = ::open((d / name).c_str(), O_RDONLY);
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
        return fd;
    };
    const std::string live = std::to_string(::getpid());
    d.write(".bp" + live + "-dead", "partial save");
    d.write(".bp999999999-live", "save going on");
    d.write(".bp999999999-new!", "save just begun");
    d.write(".bpnotmine", "a user's file");
    for (const std::string &folder :
         {"basepad-align-" + live + "-deadxx", std::string("basepad-align-999999999-livexx")}) {
        fs::create_directory(d / folder);
        d.write(folder + "/.lock", "");
        age(folder + "/.lock");
    }
    for (const char *name : {".bp999999999-live", ".bpnotmine"})
        age(name);
    age(".bp" + live + "-dead");
    const int heldFile = hold(".bp999999999-live"), heldFolder = hold("basepad-align-999999999-livexx/.lock");
    ASSERT_EQ(std::system(shell(d, "read in.dna >/dev/null").c_str()), 0);
    EXPECT_EQ(d.names(), (std::vector<std::string>{".bp999999999-live", ".bp999999999-new!", ".bpnotmine",
                                                   "basepad-align-999999999-livexx", "in.dna"}));
    ::close(heldFile);
    ::close(heldFolder);

    // A killed save's leftover in another folder goes when a document there is opened.
    fs::create_directory(d / "sub");
    d.write("sub/in.dna", kSequence);
    d.write("sub/.bp999999999-wxyz", "partial save");
    age("sub/.bp999999999-wxyz");
    ASSERT_EQ(std::system(shell(d, "read sub/in.dna >/dev/null").c_str()), 0);
    EXPECT_FALSE(fs::exists(d / "sub/.bp999999999-wxyz"));
    EXPECT_TRUE(fs::exists(d / "sub/in.dna"));
}

TEST(CliStart, TerminatedAlignmentLeavesNothing) {
    // An alignment writes no work file, so a run ended by a signal leaves nothing in the temporary
    // folder. Enough sequences that the alignment is still running when the signal comes.
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        Folder d;
        std::vector<std::string> args = {BASEPAD_CLI_PATH, "align", "--files"};
        std::srand(7);
        for (int i = 0; i < 12; ++i) {
            std::string text;
            for (int k = 0; k < 3000; ++k)
                text += "ACGT"[std::rand() % 4];
            d.write("s" + std::to_string(i) + ".dna", text);
            args.push_back(d / ("s" + std::to_string(i) + ".dna"));
        }
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("TMPDIR", d.path.c_str(), 1);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            std::vector<char *> argv;
            for (auto &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        const std::vector<std::string> inputs = d.names();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(d.names(), inputs);
    }
}

TEST(CliAlign, LoaderMemoryFollowsTheFileSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the loader's";
#endif
    // Two sequences, then 5 MiB of line breaks: the loader once kept 30 bytes and more for every line.
    Folder d;
    d.write("short-lines.fa", ">a\nACGT\n>b\nACGA\n" + std::string(5 << 20, '\n'));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(BASEPAD_CLI_PATH, BASEPAD_CLI_PATH, "align", (d / "short-lines.fa").c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "kilobytes at the peak";
}

TEST(CliAlign, FileNamesCannotChangeWhatIsRead) {
    // Each imported file is one sequence, whatever its name: a line break and ">" add no sequence, a
    // ";" in the first name does not make the import read as PIR.
    Folder d;
    d.write("x\n>injected.dna", "ACGTACGTAC");
    d.write("b.dna", "ACGTACGAAC");
    d.write("a;b.fa", "ACGTTCGTAC");
    d.write("p\\q.dna", "ACGTTCGAAC");
    struct Case {
        std::vector<std::string> files, names;
    } cases[] = {
        {{"x\n>injected.dna", "b.dna"}, {"b.dna", "x_>injected.dna"}},
        {{"a;b.fa", "b.dna"}, {"a_b.fa", "b.dna"}},
        {{"p\\q.dna", "b.dna"}, {"b.dna", "p\\q.dna"}}, // a backslash is part of the name
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = {"align", "--files"};
        for (const auto &f : c.files)
            args.push_back(d / f);
        CliResult r = runCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> names;
        for (std::size_t at = r.out.find("\r\n> "); at != std::string::npos; at = r.out.find("\r\n> ", at + 1))
            names.push_back(r.out.substr(at + 4, r.out.find("\r\n", at + 4) - at - 4));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << r.out;
    }

    // A file that cannot be opened is a failure, with nothing on standard output.
    CliResult missing = runCli({"align", "--files", d / "missing.dna"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err.rfind("Cannot open the file: " + (d / "missing.dna") + "\n", 0), 0u) << missing.err;
}
