#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "core/util/SafeFile.h"
#include "core/util/TempCleanup.h"

using namespace basepad;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const fs::path &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A fresh folder per test, with the cache (where save notes live) inside it.
struct Scratch {
    fs::path root;
    Scratch() {
        char pattern[] = "/tmp/bp-safefile-XXXXXX";
        root = ::mkdtemp(pattern);
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    }
    ~Scratch() { fs::remove_all(root); }
    int leftovers() const {
        int n = 0;
        for (const auto &e : fs::recursive_directory_iterator(root))
            n += e.path().filename().string().starts_with(".bpcopy-") || e.path().extension() == ".note" ||
                 e.path().filename().string().starts_with(".tmp-");
        return n;
    }
};

// Several pieces long, so that "partly written" is a real state; old and new differ at every byte.
std::string text(char letter, std::size_t size) {
    std::string s(size, letter);
    for (std::size_t i = 0; i < size; i += 61)
        s[i] = '\n';
    return s;
}

detail::SaveStep killAt;
void killHere(detail::SaveStep s) {
    if (s == killAt)
        ::raise(SIGKILL);
}

// Runs save in a child that is killed at step; true when the child died there.
template <typename Save> bool killedAt(detail::SaveStep at, Save save) {
    const pid_t child = ::fork();
    if (child == 0) {
        killAt = at;
        detail::setSaveStepHook(killHere);
        save();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace

// A save in place (the file has a second hard link, or its copy must go to the cache folder) killed at
// each step leaves the old file, the whole new one, or a whole copy that the next start restores.
TEST(SafeFile, SaveInPlaceKilledAtEveryStep) {
    struct Variant {
        const char *name;
        std::size_t oldSize, newSize;
        bool copyBeside;
    } variants[] = {
        {"longer, copy beside", 300'000, 700'000, true},
        {"shorter, copy beside", 700'000, 300'000, true},
        {"longer, copy in the cache", 300'000, 700'000, false},
    };
    for (const Variant &v : variants)
        for (int n = 0; n < detail::kSaveSteps; ++n) {
            const auto at = static_cast<detail::SaveStep>(n);
            SCOPED_TRACE(std::string(v.name) + ", step " + std::to_string(n));
            Scratch s;
            const fs::path doc = s.root / "doc.dna", other = s.root / "other.dna";
            const std::string oldText = text('A', v.oldSize), newText = text('C', v.newSize);
            spit(doc, oldText);
            fs::create_hard_link(doc, other);
            ASSERT_TRUE(killedAt(at, [&] {
                if (v.copyBeside)
                    saveFile(doc, newText);
                else
                    detail::saveInPlaceWithCopy(doc, newText, (s.root / "no such folder").string());
            }));
            const std::string afterKill = slurp(doc);
            const auto found = findInterruptedSaves();
            const bool copyWhole = n >= static_cast<int>(detail::SaveStep::copyWritten);
            const bool targetWhole = n >= static_cast<int>(detail::SaveStep::targetFlushed);
            if (!copyWhole) {
                EXPECT_EQ(afterKill, oldText);
            }
            if (targetWhole) {
                EXPECT_EQ(afterKill, newText);
            }
            // A question only where the file does not hold the new text already.
            ASSERT_EQ(found.size(), copyWhole && afterKill != newText ? 1u : 0u);
            for (const InterruptedSave &save : found) {
                EXPECT_EQ(save.target, fs::canonical(doc).string());
                EXPECT_EQ(slurp(save.copy), newText);
                EXPECT_TRUE(restoreInterruptedSave(save));
            }
            EXPECT_EQ(slurp(doc), copyWhole ? newText : oldText);
            EXPECT_TRUE(fs::equivalent(doc, other)); // still one file under both names
            EXPECT_EQ(s.leftovers(), 0);
        }
}

// A save in place not killed leaves nothing behind; one declined at the next start loses its copy only.
TEST(SafeFile, SaveInPlaceCompletesAndDeclinedCopyIsDropped) {
    Scratch s;
    const fs::path doc = s.root / "doc.dna";
    spit(doc, "old");
    fs::create_hard_link(doc, s.root / "other.dna");
    ASSERT_TRUE(saveFile(doc, "new text"));
    EXPECT_EQ(slurp(s.root / "other.dna"), "new text");
    EXPECT_EQ(s.leftovers(), 0);

    const std::string big = text('G', 700'000);
    ASSERT_TRUE(killedAt(detail::SaveStep::targetPartlyWritten, [&] { saveFile(doc, big); }));
    auto found = findInterruptedSaves();
    ASSERT_EQ(found.size(), 1u);
    discardInterruptedSave(found[0]);
    EXPECT_EQ(s.leftovers(), 0);
    EXPECT_TRUE(findInterruptedSaves().empty());
}

// A save still running holds its note's lock: a second start must not offer (or settle) it.
TEST(SafeFile, RunningSaveIsNotOffered) {
    Scratch s;
    const fs::path doc = s.root / "doc.dna";
    spit(doc, "old");
    fs::create_hard_link(doc, s.root / "other.dna");
    const std::string big = text('T', 700'000);
    const pid_t child = ::fork();
    if (child == 0) {
        detail::setSaveStepHook([](detail::SaveStep at) {
            if (at == detail::SaveStep::targetPartlyWritten)
                ::raise(SIGSTOP);
        });
        saveFile(doc, big);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_TRUE(findInterruptedSaves().empty());
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    const auto found = findInterruptedSaves();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(restoreInterruptedSave(found[0]));
    EXPECT_EQ(slurp(doc), big);
}

// Writing to a FIFO never waits for a reader.
TEST(SafeFile, FifoWithoutReaderIsRefusedAtOnce) {
    Scratch s;
    const fs::path fifo = s.root / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(saveFile(fifo, "ACGT"));
    EXPECT_STREQ(saveFailureMessage(), "Cannot write the file: no reader");

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(saveFile(fifo, "ACGT"));
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 4);
    EXPECT_STREQ(got, "ACGT");
    ::close(reader);
    EXPECT_FALSE(saveFile(s.root.string(), "x"));
    EXPECT_STREQ(saveFailureMessage(), "Cannot write the file");
}

// Leftovers are told by their lock and age, never by the process id in their name.
TEST(TempCleanup, StaleByLockAndAgeNotByProcessId) {
    Scratch s;
    ::setenv("TMPDIR", s.root.c_str(), 1);
    auto make = [&](const std::string &name, bool folder, bool old) {
        const fs::path p = s.root / name;
        fs::path stamp = p;
        if (folder) {
            fs::create_directory(p);
            stamp = p / ".lock";
        }
        spit(stamp, "");
        if (old) {
            const struct utimbuf hourAgo = {std::time(nullptr) - 3600, std::time(nullptr) - 3600};
            ::utime(stamp.c_str(), &hourAgo);
        }
        return stamp;
    };
    const std::string ownPid = std::to_string(::getpid());
    // A live run's file in another PID namespace: the number names no process here, but it is locked.
    const int held = ::open(make(".bp999999999-live", false, true).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const int heldFolder = ::open(make("basepad-align-999999999-livexx", true, true).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(heldFolder, LOCK_EX), 0);
    make(".bp" + ownPid + "-dead", false, true);             // this very process id, but nobody holds it
    make(".bp999999999-new!", false, false);                 // just made, not yet locked
    make("basepad-align-" + ownPid + "-deadxx", true, true); // a folder of a killed run
    make(".bp1-othr", false, true);

    removeStaleTemporaries();
    removeStaleSaveFiles(s.root.string());
    EXPECT_TRUE(fs::exists(s.root / ".bp999999999-live"));
    EXPECT_TRUE(fs::exists(s.root / "basepad-align-999999999-livexx"));
    EXPECT_TRUE(fs::exists(s.root / ".bp999999999-new!"));
    EXPECT_FALSE(fs::exists(s.root / (".bp" + ownPid + "-dead")));
    EXPECT_FALSE(fs::exists(s.root / ("basepad-align-" + ownPid + "-deadxx")));
    EXPECT_FALSE(fs::exists(s.root / ".bp1-othr"));
    ::close(held);
    ::close(heldFolder);
    ::unsetenv("TMPDIR");
}

TEST(SafeFile, FileOverTheLimitIsRefusedUnread) {
    Scratch s;
    const fs::path huge = s.root / "huge.dna";
    { std::ofstream(huge) << ""; }
    fs::resize_file(huge, kMaxReadBytes + 1); // sparse: nothing is written
    std::string content = "kept";
    ReadFailure failure{};
    EXPECT_FALSE(readFileBytes(huge, content, &failure));
    EXPECT_EQ(failure, ReadFailure::TooLarge);
    EXPECT_EQ(content, "kept");
    EXPECT_EQ(fileTooLargeMessage(std::uint64_t{100} << 30), "File too large: 100 GB (the limit is 4 GB)");
    EXPECT_EQ(fileTooLargeMessage((std::uint64_t{9} << 30) / 2), "File too large: 4.5 GB (the limit is 4 GB)");

    spit(huge, "ACGT");
    EXPECT_TRUE(readFileBytes(huge, content, &failure));
    EXPECT_EQ(content, "ACGT");
    EXPECT_EQ(failure, ReadFailure::None);
}
