#include "tape/atomicfile.h"

#include "tape/tests/shellrun.h"
#include "tape/tests/testfiles.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qwerl::AtomicFileOps;
using qwerl::WriteFileAtomically;
using qwerl::testing::ReadText;
using qwerl::testing::RunShell;
using qwerl::testing::ShellRun;
using qwerl::testing::ScratchDir;
using qwerl::testing::WriteText;

class AtomicFile : public ::testing::Test {
protected:
    ScratchDir dir;
    const std::string file = dir.file("TAPEFILE.TAP");
};

TEST_F(AtomicFile, CreatesAndReplacesWithNothingLeftBehind)
{
    EXPECT_EQ(WriteFileAtomically(file, "first\r\n"), std::nullopt);
    EXPECT_EQ(ReadText(file), "first\r\n");
    EXPECT_EQ(WriteFileAtomically(file, ""), std::nullopt);
    EXPECT_EQ(ReadText(file), "");
    EXPECT_EQ(WriteFileAtomically(file, "third"), std::nullopt);
    EXPECT_EQ(ReadText(file), "third");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"TAPEFILE.TAP"});
}

TEST_F(AtomicFile, ReplacementKeepsThePermissions)
{
    WriteText(file, "old");
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(WriteFileAtomically(file, "new"), std::nullopt);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(AtomicFile, ShortWritesAreContinued)
{
    AtomicFileOps ops = AtomicFileOps::System();
    ops.write = [](int fd, const void* data, std::size_t size) {
        return ::write(fd, data, std::min<std::size_t>(size, 3));
    };
    EXPECT_EQ(WriteFileAtomically(file, "a longer text", ops), std::nullopt);
    EXPECT_EQ(ReadText(file), "a longer text");
}

struct FailingStep {
    const char* name;
    int error;
    const char* reason;
    std::function<void(AtomicFileOps&, int)> breakIt;
};

void PrintTo(const FailingStep& row, std::ostream* os) { *os << row.name; }

class AtomicFileFailure : public AtomicFile, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(AtomicFileFailure, LeavesTheOldFileWhole)
{
    WriteText(file, "the old tape\r\n");
    AtomicFileOps ops = AtomicFileOps::System();
    GetParam().breakIt(ops, GetParam().error);
    EXPECT_EQ(WriteFileAtomically(file, std::string(10000, 'x'), ops), GetParam().reason);
    EXPECT_EQ(ReadText(file), "the old tape\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"TAPEFILE.TAP"});
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFailure, ::testing::Values(
    FailingStep{"diskFullAtOnce", ENOSPC, "No space left on device",
                [](AtomicFileOps& ops, int error) {
                    ops.write = [error](int, const void*, std::size_t) -> ssize_t {
                        errno = error;
                        return -1;
                    };
                }},
    FailingStep{"diskFullHalfway", ENOSPC, "No space left on device",
                [](AtomicFileOps& ops, int error) {
                    ops.write = [error, written = std::size_t(0)](int fd, const void* data,
                                                                  std::size_t size) mutable -> ssize_t {
                        if (written >= 4096) {
                            errno = error;
                            return -1;
                        }
                        const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, 4096));
                        written += std::size_t(n);
                        return n;
                    };
                }},
    FailingStep{"writeMakesNoProgress", 0, "No space left on device",
                [](AtomicFileOps& ops, int) {
                    ops.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
                }},
    FailingStep{"syncFails", EIO, "Input/output error",
                [](AtomicFileOps& ops, int error) {
                    ops.sync = [error](int) {
                        errno = error;
                        return -1;
                    };
                }},
    FailingStep{"renameFails", EXDEV, "Invalid cross-device link",
                [](AtomicFileOps& ops, int error) {
                    ops.rename = [error](const char*, const char*) {
                        errno = error;
                        return -1;
                    };
                }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AtomicFile, SymbolicLinkIsWrittenThroughToItsTarget)
{
    fs::create_directory(dir.path() / "real");
    const std::string target = dir.file("real/ROLLSUM.INI");
    WriteText(target, "old");
    fs::create_symlink("real/ROLLSUM.INI", dir.path() / "relative");
    fs::create_symlink(dir.path() / "relative", dir.path() / "chained");

    EXPECT_EQ(WriteFileAtomically(dir.file("relative"), "one"), std::nullopt);
    EXPECT_EQ(WriteFileAtomically(dir.file("chained"), "two"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "relative"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "chained"));
    EXPECT_EQ(ReadText(target), "two");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"chained", "real", "relative"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, DanglingSymbolicLinkCreatesItsTarget)
{
    fs::create_symlink("new.ini", dir.path() / "link");
    EXPECT_EQ(WriteFileAtomically(dir.file("link"), "made"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(ReadText(dir.file("new.ini")), "made");
}

TEST_F(AtomicFile, ReadOnlyFileIsLeftAsItIs)
{
    WriteText(file, "keep me");
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(WriteFileAtomically(file, "lost"), "the file is read-only");
    EXPECT_EQ(ReadText(file), "keep me");
    fs::create_symlink(file, dir.path() / "link");
    EXPECT_EQ(WriteFileAtomically(dir.file("link"), "lost"), "the file is read-only");
    EXPECT_EQ(ReadText(file), "keep me");
}

struct Refusal {
    const char* name;
    std::function<std::string(const ScratchDir&)> prepare;   // returns the path to write
    const char* reason;
};

void PrintTo(const Refusal& row, std::ostream* os) { *os << row.name; }

class AtomicFileRefusal : public AtomicFile, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AtomicFileRefusal, ReportsWhyAndChangesNothing)
{
    const std::string path = GetParam().prepare(dir);
    const auto before = dir.names();
    EXPECT_EQ(WriteFileAtomically(path, "text"), GetParam().reason);
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(Paths, AtomicFileRefusal, ::testing::Values(
    Refusal{"underARegularFile",
            [](const ScratchDir& d) {
                WriteText(d.file("plain"), "x");
                return d.file("plain/ROLLSUM.INI");
            },
            "Not a directory"},
    Refusal{"folderInItsPlace",
            [](const ScratchDir& d) {
                fs::create_directory(d.path() / "ROLLSUM.INI");
                return d.file("ROLLSUM.INI");
            },
            "Is a directory"},
    Refusal{"missingDirectory", [](const ScratchDir& d) { return d.file("gone/ROLLSUM.INI"); },
            "No such file or directory"},
    Refusal{"pipe",
            [](const ScratchDir& d) {
                ::mkfifo(d.file("pipe").c_str(), 0666);
                return d.file("pipe");
            },
            "not a regular file"},
    Refusal{"linkToAPipe",
            [](const ScratchDir& d) {
                ::mkfifo(d.file("pipe").c_str(), 0666);
                fs::create_symlink("pipe", d.path() / "link");
                return d.file("link");
            },
            "not a regular file"},
    Refusal{"linkLoop",
            [](const ScratchDir& d) {
                fs::create_symlink("b", d.path() / "a");
                fs::create_symlink("a", d.path() / "b");
                return d.file("a");
            },
            "Too many levels of symbolic links"},
    Refusal{"emptyName", [](const ScratchDir&) { return std::string(); }, "No such file or directory"}),
    [](const auto& row) { return std::string(row.param.name); });

// Real failures come from a child process: the helper program run as another user or inside a
// private mount namespace, since these tests run as root, where permission bits stop nothing.

const std::string kHelper = ATOMICWRITE_HELPER;
const std::string kNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

constexpr uid_t kNobodyId = 65534;

struct OtherUser {
    const char* name;
    bool ownFolder;         // the folder belongs to the user, so it may create files there
    bool ownFile;
    unsigned mode;
    const char* command;    // "file": 100 bytes replace it; "profile": one settings key is written
    const char* expected;   // the helper's output
};

void PrintTo(const OtherUser& row, std::ostream* os) { *os << row.name; }

class AtomicFileOtherUser : public AtomicFile, public ::testing::WithParamInterface<OtherUser> {};

TEST_P(AtomicFileOtherUser, WritesOnlyWhatTheUserMayReplace)
{
    if (RunShell(kNobody + "true").status != 0)
        GTEST_SKIP() << "setpriv cannot switch to user 65534 here";
    // The helper is run from the build tree, which that user must be able to reach.
    if (RunShell(kNobody + kHelper).status != 2)
        GTEST_SKIP() << "user 65534 cannot run " << kHelper;
    const OtherUser& row = GetParam();
    ::chmod(dir.path().c_str(), 0755);
    if (row.ownFolder) {
        ASSERT_EQ(::chown(dir.path().c_str(), kNobodyId, kNobodyId), 0);
    }
    const std::string old = "[Options]\nTapeVisible=-1\n";
    WriteText(file, old);
    ::chmod(file.c_str(), row.mode);
    if (row.ownFile) {
        ASSERT_EQ(::chown(file.c_str(), kNobodyId, kNobodyId), 0);
    }

    const std::string tail = row.command == std::string_view("file") ? " 100" : " Options TapeVisible 0";
    const ShellRun run = RunShell(kNobody + kHelper + " " + row.command + " " + file + tail);
    EXPECT_EQ(run.output, row.expected);
    const bool written = run.status == 0;
    EXPECT_EQ(ReadText(file) == old, !written);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"TAPEFILE.TAP"});
}

INSTANTIATE_TEST_SUITE_P(Files, AtomicFileOtherUser, ::testing::Values(
    OtherUser{"ownFileInOwnFolder", true, true, 0644, "profile", "ok\n"},
    OtherUser{"othersFileInOthersFolder", false, false, 0644, "file", "failed: Permission denied\n"},
    OtherUser{"writableFileInOthersFolder", false, false, 0666, "file", "failed: Permission denied\n"},
    OtherUser{"othersFileInOwnFolder", true, false, 0644, "file", "failed: Permission denied\n"},
    OtherUser{"othersFileInOwnFolderProfile", true, false, 0644, "profile", "failed: profile write\n"},
    // Replacing would be allowed, but a settings file that cannot be read is not overwritten.
    OtherUser{"unreadableOwnFile", true, true, 0200, "profile", "failed: profile write\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AtomicFile, FullDiskLeavesTheOldFileWhole)
{
    const std::string mnt = dir.file("small");
    fs::create_directory(mnt);
    const std::string mount = "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs " + mnt;
    if (RunShell(mount + "'").status != 0)
        GTEST_SKIP() << "no private mount namespace with a tmpfs here (unshare -m, mount)";

    // Everything happens inside the namespace: the small file system vanishes with it.
    const ShellRun run = RunShell(mount + " && cd " + mnt + " && printf old > ROLLSUM.INI"
                             " && " + kHelper + " file " + mnt + "/ROLLSUM.INI 200000;"
                             " echo rc=$?; cat ROLLSUM.INI; echo; ls -A'");
    EXPECT_EQ(run.output, "failed: No space left on device\nrc=1\nold\nROLLSUM.INI\n");

    const ShellRun profile = RunShell(mount + " && cd " + mnt
                                 + " && printf \"[Options]\\nTapeVisible=-1\\n\" > ROLLSUM.INI"
                                 " && (dd if=/dev/zero of=fill bs=1k count=100 2>/dev/null; true)"
                                 " && " + kHelper + " profile " + mnt + "/ROLLSUM.INI Options "
                                 " TapeLength 500; echo rc=$?; cat ROLLSUM.INI; ls -A'");
    EXPECT_EQ(profile.output, "failed: profile write\nrc=1\n[Options]\nTapeVisible=-1\nROLLSUM.INI\nfill\n");
}

} // namespace
