// Hostile files at the command line: too large to read, too large for memory, a FIFO nobody reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CliRun.h"

using clitest::runCli;
namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path root;
    Scratch() {
        char pattern[] = "/tmp/bp-limits-XXXXXX";
        root = ::mkdtemp(pattern);
    }
    ~Scratch() { fs::remove_all(root); }
    std::string sparse(const std::string &name, std::uintmax_t size) const {
        const fs::path p = root / name;
        std::ofstream(p) << ">a\nACGT\n";
        fs::resize_file(p, size);
        return p.string();
    }
};

} // namespace

// A file over the limit is refused before it is read, by every reader, with its size; nothing on
// standard output.
TEST(CliLimits, FileOverTheLimitIsRefusedWithItsSize) {
    Scratch s;
    const std::string huge = s.sparse("huge.fa", std::uintmax_t{100} << 30);
    const std::string message = "File too large: 100 GB (the limit is 4 GB)";
    const std::vector<std::string> commands[] = {
        {"read", huge}, {"records", huge}, {"features", huge}, {"align", "--files", huge}, {"align", huge},
    };
    for (const auto &args : commands) {
        const auto r = runCli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    EXPECT_EQ(runCli({"records", huge}).err, message + ": " + huge + "\n");
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define BASEPAD_NO_ASAN 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer)
#define BASEPAD_NO_ASAN 1
#endif
#endif

// A file under the limit but beyond the memory the process may have: one message, exit 1, no abort.
TEST(CliLimits, OutOfMemoryIsOneMessage) {
#ifndef BASEPAD_NO_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more memory than the limit allows";
#else
    Scratch s;
    const std::string big = s.sparse("big.fa", (std::uintmax_t{4} << 30) - 1);
    const fs::path errFile = s.root / "err";
    const pid_t child = ::fork();
    if (child == 0) {
        const rlim_t gb = rlim_t{1} << 30;
        const struct rlimit limit = {gb, gb};
        ::setrlimit(RLIMIT_AS, &limit);
        const auto r = runCli({"records", big});
        std::ofstream(errFile) << r.err << r.out;
        ::_exit(r.status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(clitest::fileBytes(errFile), "Out of memory\n");
#endif
}

// Saving onto a FIFO that no program reads is refused at once instead of waiting for a reader.
TEST(CliLimits, SaveOntoFifoWithoutReader) {
    Scratch s;
    const fs::path in = s.root / "in.dna", fifo = s.root / "pipe";
    std::ofstream(in) << "ACGT";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto r = runCli({"save", in, fifo});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot write the file: no reader: " + fifo.string() + "\n");
}
