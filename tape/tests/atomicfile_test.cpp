/*
 * Checks on real files in a scratch folder that saving either puts the whole new text in place or
 * leaves the old one to be found. A typical test prepares the folder, takes the system's file
 * calls, replaces one to fail, stall or record, runs the write, and then compares the result, the
 * bytes and the folder's listing. Tables of rows drive the repeated cases, with a small function
 * in the row where the setup differs. Later tests go beyond injected calls: forked writers are
 * killed with SIGKILL, and a helper program runs through the shell as another user or on a tiny
 * file system. Those child processes share state with the test through the folder, plus a pipe
 * where the test must know how far they got.
 */
#include "tape/atomicfile.h"
#include "tape/profile.h"
#include "tape/tapesettingsstore.h"

#include "tape/tests/shellrun.h"
#include "tape/tests/testfiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <chrono>
#include <ostream>
#include <poll.h>
#include <random>
#include <signal.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qwerl {

// Failures show the reason.
void PrintTo(const WriteResult& result, std::ostream* os)
{
    *os << (result.written() ? std::string("written") : "failed: " + result.reason());
}

} // namespace qwerl

namespace {

namespace fs = std::filesystem;
using qwerl::AtomicFileOps;
using qwerl::WriteResult;
using qwerl::WriteFileAtomically;
using qwerl::testing::ReadText;
using qwerl::testing::RunShell;
using qwerl::testing::ShellRun;
using qwerl::testing::ScratchDir;
using qwerl::testing::WriteText;

// The expected value of a successful write. Comparing the whole result with it, instead of asking
// written(), lets a failed check print the reason through PrintTo.
const WriteResult kWritten = WriteResult::Written();

// GoogleTest builds a new fixture object for each test, so no test sees files of another.
class AtomicFile : public ::testing::Test {
protected:
    // Must stay declared before `file`, whose initialiser calls it: members are initialised in the
    // order of their declaration.
    ScratchDir dir;
    const std::string file = dir.file("TAPEFILE.TAP");
};

TEST_F(AtomicFile, CreatesAndReplacesWithNothingLeftBehind)
{
    EXPECT_EQ(WriteFileAtomically(file, "first\r\n"), kWritten);
    EXPECT_EQ(ReadText(file), "first\r\n");
    // Empty text is a valid tape: it has to leave a file of length zero, and the write after it
    // has to replace that empty file.
    EXPECT_EQ(WriteFileAtomically(file, ""), kWritten);
    EXPECT_EQ(ReadText(file), "");
    EXPECT_EQ(WriteFileAtomically(file, "third"), kWritten);
    EXPECT_EQ(ReadText(file), "third");
    // The exact listing is compared, and names() includes names that start with a dot, so a
    // forgotten temporary file fails here.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"TAPEFILE.TAP"});
}

TEST_F(AtomicFile, ReplacementKeepsThePermissions)
{
    // Mode 0640 is neither the usual 0644 of a new file nor the 0600 of a private temporary one,
    // so the new file can have it only by taking it over from the old.
    WriteText(file, "old");
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(WriteFileAtomically(file, "new"), kWritten);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and keeps the permission bits
    // with setuid, setgid and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(AtomicFile, ShortWritesAreContinued)
{
    AtomicFileOps ops = AtomicFileOps::System();
    // Takes at most 3 bytes a call, so the 13 bytes of the text need five calls (3+3+3+3+1). A
    // writer that ignored the returned count would leave a gap or a short file.
    ops.write = [](int fd, const void* data, std::size_t size) {
        return ::write(fd, data, std::min<std::size_t>(size, 3));
    };
    EXPECT_EQ(WriteFileAtomically(file, "a longer text", ops), kWritten);
    EXPECT_EQ(ReadText(file), "a longer text");
}

// One way for a write to fail: the row replaces one system call, and the test expects the given
// reason and an untouched old file.
struct FailingStep {
    const char* name;
    // The errno value the replaced call sets; 0 for the row whose call reports no error at all.
    int error;
    // Compared as exact text, so for system errors it is the C library's English message.
    const char* reason;
    // Receives the error as an argument, and the calls it installs capture it by value, because
    // they run after this function has returned.
    std::function<void(AtomicFileOps&, int)> breakIt;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be shown as
// the raw bytes of the struct.
void PrintTo(const FailingStep& row, std::ostream* os) { *os << row.name; }

// WithParamInterface rather than TestWithParam: the fixture already derives from ::testing::Test,
// and TestWithParam would bring in a second Test base.
class AtomicFileFailure : public AtomicFile, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(AtomicFileFailure, LeavesTheOldFileWhole)
{
    WriteText(file, "the old tape\r\n");
    AtomicFileOps ops = AtomicFileOps::System();
    GetParam().breakIt(ops, GetParam().error);
    // 10000 bytes are more than the 4096 that the "diskFullHalfway" row lets through, so that row
    // really fails with part of the text written.
    EXPECT_EQ(WriteFileAtomically(file, std::string(10000, 'x'), ops).reason(), GetParam().reason);
    EXPECT_EQ(ReadText(file), "the old tape\r\n");
    // The failed write must also clear away its own temporary file, whichever step failed.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"TAPEFILE.TAP"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AtomicFileFailure,
    ::testing::Values(
        FailingStep{"diskFullAtOnce", ENOSPC, "No space left on device",
                    [](AtomicFileOps& ops, int error) {
                        ops.write = [error](int, const void*, std::size_t) -> ssize_t {
                            errno = error;
                            return -1;
                        };
                    }},
        FailingStep{"diskFullHalfway", ENOSPC, "No space left on device",
                    [](AtomicFileOps& ops, int error) {
                        // The lambda is mutable and keeps its count between calls inside
                        // ops.write. Of the 10000 bytes the first call writes 4096, which brings
                        // the count to 4096, and the second call fails.
                        ops.write =
                            [error, written = std::size_t(0)](int fd, const void* data,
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
                        // Returning 0 sets no errno. The writer has to take it as a failure, here
                        // reported as a full disk, since trying again would loop forever.
                        ops.write = [](int, const void*, std::size_t) -> ssize_t { return 0; };
                    }},
        FailingStep{"syncFails", EIO, "Input/output error",
                    [](AtomicFileOps& ops, int error) {
                        // By now the text has been written in full; a failed sync must still keep
                        // it from replacing the old file.
                        ops.sync = [error](int) {
                            errno = error;
                            return -1;
                        };
                    }},
        FailingStep{"renameFails", EXDEV, "Invalid cross-device link",
                    [](AtomicFileOps& ops, int error) {
                        // The last step that can fail: the temporary file is complete and synced,
                        // yet the old file has to stay and the temporary one has to go.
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
    // A relative link target counts from the folder that holds the link, not from the current
    // directory, so the writer must resolve it that way.
    fs::create_symlink("real/ROLLSUM.INI", dir.path() / "relative");
    // Points at the first link, so writing through it takes two hops to reach the real file.
    fs::create_symlink(dir.path() / "relative", dir.path() / "chained");

    EXPECT_EQ(WriteFileAtomically(dir.file("relative"), "one"), kWritten);
    EXPECT_EQ(WriteFileAtomically(dir.file("chained"), "two"), kWritten);
    // Renaming over the link's own name would turn it into a regular file and leave the target
    // with its old text; these checks and the target's bytes rule that out.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "relative"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "chained"));
    EXPECT_EQ(ReadText(target), "two");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"chained", "real", "relative"}));
    // names() shows the scratch folder but not what is inside "real", so the target's folder is
    // counted on its own: one entry means no temporary file stayed beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "real"), fs::directory_iterator()),
              1);
}

TEST_F(AtomicFile, DanglingSymbolicLinkCreatesItsTarget)
{
    // The target does not exist yet. The write has to create it under the name the link gives and
    // leave the link standing.
    fs::create_symlink("new.ini", dir.path() / "link");
    EXPECT_EQ(WriteFileAtomically(dir.file("link"), "made"), kWritten);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(ReadText(dir.file("new.ini")), "made");
}

TEST_F(AtomicFile, ReadOnlyFileIsLeftAsItIs)
{
    WriteText(file, "keep me");
    ::chmod(file.c_str(), 0444);
    // A rename needs write permission on the folder, not on the file, so the system would let this
    // file be replaced. The refusal has to come from the writer's own look at the file's mode.
    EXPECT_EQ(WriteFileAtomically(file, "lost").reason(), "the file is read-only");
    EXPECT_EQ(ReadText(file), "keep me");
    // The mode that counts is the target's, so going through a link must give the same refusal.
    fs::create_symlink(file, dir.path() / "link");
    EXPECT_EQ(WriteFileAtomically(dir.file("link"), "lost").reason(), "the file is read-only");
    EXPECT_EQ(ReadText(file), "keep me");
}

// A path that cannot be written: `prepare` builds the obstacle in the fresh folder, and the write
// must name the reason.
struct Refusal {
    const char* name;
    std::function<std::string(const ScratchDir&)> prepare; // returns the path to write
    const char* reason;
};

void PrintTo(const Refusal& row, std::ostream* os) { *os << row.name; }

class AtomicFileRefusal : public AtomicFile, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AtomicFileRefusal, ReportsWhyAndChangesNothing)
{
    const std::string path = GetParam().prepare(dir);
    // Listed after prepare() has run, so that the comparison shows just what the refused write
    // did.
    const auto before = dir.names();
    EXPECT_EQ(WriteFileAtomically(path, "text").reason(), GetParam().reason);
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AtomicFileRefusal,
    ::testing::Values(Refusal{"underARegularFile",
                              [](const ScratchDir& d) {
                                  // A regular file used as a folder in the path.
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
                      Refusal{"missingDirectory",
                              [](const ScratchDir& d) { return d.file("gone/ROLLSUM.INI"); },
                              "No such file or directory"},
                      Refusal{"pipe",
                              [](const ScratchDir& d) {
                                  ::mkfifo(d.file("pipe").c_str(), 0666);
                                  // A rename would swap the pipe for a regular file without any
                                  // error from the system, so the writer has to check the type
                                  // itself.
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
                                  // a leads to b and b back to a, so following them never ends;
                                  // the writer must give up with an error instead of hanging.
                                  fs::create_symlink("b", d.path() / "a");
                                  fs::create_symlink("a", d.path() / "b");
                                  return d.file("a");
                              },
                              "Too many levels of symbolic links"},
                      Refusal{"emptyName", [](const ScratchDir&) { return std::string(); },
                              "No such file or directory"}),
    [](const auto& row) { return std::string(row.param.name); });

// A writer killed between its temporary file and the rename leaves that file behind; the next
// write in the folder removes it. The writers are real processes, stopped in their sync and
// killed with SIGKILL, tape saves and settings writes alike.
struct KilledWriter {
    const char* name;
    const char* file;
    // The write a child makes with the given calls (it stops in their sync), then the next write.
    std::function<void(const std::string& path, const AtomicFileOps& ops)> stopped;
    // Runs in the test process, so its expectations count; `stopped` runs in a forked child, where
    // the result is dropped.
    std::function<void(const std::string& path)> next;
};

void PrintTo(const KilledWriter& row, std::ostream* os) { *os << row.name; }

// Has its own folder instead of building on AtomicFile, since the file's name comes from the row.
class AtomicFileKilledWriters : public ::testing::TestWithParam<KilledWriter> {
protected:
    ScratchDir dir;
};

// Forks `count` writers at once and kills them all once each has written its temporary file.
// Each writer looks for leftovers while the others run, so none of them removes another's file.
void KillWritersHalfway(const KilledWriter& writer, const std::string& path, int count)
{
    // The children report through this pipe: one byte from each that has reached its sync.
    // Counting bytes tells the parent when to kill without guessing a delay.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            AtomicFileOps ops = AtomicFileOps::System();
            // At the sync the temporary file is written but not yet renamed, which is the moment
            // wanted. The child tells the parent and then sleeps until SIGKILL ends it.
            ops.sync = [fd = ready[1]](int) {
                [[maybe_unused]] const ssize_t told = ::write(fd, "s", 1);
                for (;;)
                    ::pause();
                // Not reached; it gives the lambda the int result that ops.sync needs.
                return 0;
            };
            // Does not return once the sync is reached. If the write fails earlier, the child
            // leaves by _exit, which skips the test runner's exit handlers, and the parent sees a
            // normal exit instead of a kill.
            writer.stopped(path, ops);
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(ready[1]);
    int stopped = 0;
    pollfd wait{ready[0], POLLIN, 0};
    char told[64];
    // Waits up to 10 seconds for each batch of bytes. The parent has closed its own writing end,
    // so if the children all die early the pipe reports its end, read() gives 0 and the loop stops
    // instead of waiting on.
    while (stopped < count && ::poll(&wait, 1, 10000) == 1) {
        const ssize_t n = ::read(ready[0], told, sizeof told);
        if (n <= 0)
            break;
        // One read may collect the bytes of several children, for example 3 at once, so the byte
        // count is added and not 1.
        stopped += int(n);
    }
    for (const pid_t child : children)
        ::kill(child, SIGKILL);
    // The children must be reaped before the next write: a killed process that nobody has waited
    // for still has its id, so kill(pid, 0) would report it as alive and its file would be kept.
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    ::close(ready[0]);
    EXPECT_EQ(stopped, count) << "not every writer reached its sync";
}

TEST_P(AtomicFileKilledWriters, NextWriteRemovesWhatTheyLeft)
{
    const KilledWriter& writer = GetParam();
    const std::string path = dir.file(writer.file);
    WriteText(path, "[Options]\nTapeLength=300\n");
    // A temporary file of a writer that still runs (this very process) is left alone.
    const std::string living =
        "." + std::string(writer.file) + "." + std::to_string(::getpid()) + ".0badcafe.tmp";
    WriteText(dir.file(living), "busy");
    KillWritersHalfway(writer, path, 20);
    // 22 names: the file itself, the living writer's temporary file and one from each of the 20
    // killed children.
    EXPECT_EQ(dir.names().size(), 22u) << "the killed writers did not leave 20 temporary files";

    writer.next(path);
    // One write clears the leftovers of all 20 writers, while the file with this process's id
    // stays. It sorts first because of its leading dot.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{living, writer.file}));
}

// The rows pair the kinds of write that can be cut off with the next write of the same kind. In
// "settingsWrite" the child uses WriteProfileKeys with its calls replaced, and the next write goes
// through the store, which returns true only if the key was written at once.
INSTANTIATE_TEST_SUITE_P(
    Writers, AtomicFileKilledWriters,
    ::testing::Values(
        KilledWriter{"tapeSave", "TAPEFILE.TAP",
                     [](const std::string& path, const AtomicFileOps& ops) {
                         (void)WriteFileAtomically(path, std::string(1 << 20, 't'), ops);
                     },
                     [](const std::string& path) {
                         EXPECT_EQ(WriteFileAtomically(path, "12\t +\r\n"), kWritten);
                     }},
        KilledWriter{"linkedTapeSave", "TAPEFILE.TAP",
                     [](const std::string& path, const AtomicFileOps& ops) {
                         (void)qwerl::WriteFileKeepingLinks(path, std::string(1 << 20, 't'), ops);
                     },
                     [](const std::string& path) {
                         EXPECT_EQ(qwerl::WriteFileKeepingLinks(path, "12\t +\r\n"), kWritten);
                     }},
        KilledWriter{"settingsWrite", "ROLLSUM.INI",
                     [](const std::string& path, const AtomicFileOps& ops) {
                         (void)qwerl::WriteProfileKeys(path, qwerl::ReadProfileFile(path),
                                                       {{"Options", "FixedFloat", "2"}}, ops);
                     },
                     [](const std::string& path) {
                         EXPECT_TRUE(qwerl::TapeSettingsStore(path).WriteFixedFloat(1));
                     }}),
    [](const auto& row) { return std::string(row.param.name); });

// Of the files in the folder only temporary files of this very file, named exactly as a writer
// names them, whose process is gone, are removed. Which processes live is told by the injected
// kill: 111 is gone, 222 runs, 333 runs as another user.
struct Leftover {
    const char* name;
    // Whether the next write of TAPEFILE.TAP must delete the file with this name.
    bool removed;
};

void PrintTo(const Leftover& row, std::ostream* os) { *os << row.name; }

class AtomicFileLeftover : public AtomicFile, public ::testing::WithParamInterface<Leftover> {};

TEST_P(AtomicFileLeftover, OnlyTemporaryFilesOfGoneWritersAreRemoved)
{
    WriteText(dir.file(GetParam().name), "left");
    std::vector<std::string> removed;
    AtomicFileOps ops = AtomicFileOps::System();
    // Signal 0 sends nothing and just asks whether the process exists, which the first check
    // insists on, so the writer cannot hit a real process by mistake.
    ops.kill = [](pid_t pid, int signal) {
        EXPECT_EQ(signal, 0);
        // ESRCH means no such process; EPERM means it exists but belongs to somebody else, so it
        // counts as alive. For 222 the call returns 0 and errno has no meaning.
        errno = pid == 111 ? ESRCH : EPERM;
        return pid == 222 ? 0 : -1;
    };
    // Records the path and then really deletes. In a successful write the temporary file
    // disappears by the rename, so the list holds leftovers alone.
    ops.unlink = [&removed](const char* path) {
        removed.push_back(path);
        return ::unlink(path);
    };
    EXPECT_EQ(WriteFileAtomically(file, "new", ops), kWritten);
    if (GetParam().removed) {
        EXPECT_EQ(dir.names(), std::vector<std::string>{"TAPEFILE.TAP"});
        EXPECT_EQ(removed, std::vector<std::string>{dir.file(GetParam().name)});
    } else {
        // Sorted because the row's name may belong on either side: ".OTHER.TAP..." comes before
        // "TAPEFILE.TAP", "TAPEFILE.TAP~" after it.
        std::vector<std::string> kept{GetParam().name, "TAPEFILE.TAP"};
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(dir.names(), kept);
        // Not even an attempt to delete is allowed, which the listing alone would not show.
        EXPECT_TRUE(removed.empty());
    }
}

// The first row is the one exact match; the others differ in one point, such as the base name, the
// letter case, the number of hex digits, the ending or the form of the process id. 4294967407 is
// 2^32 + 111: cut to 32 bits it would become 111, the gone process, so an id out of range must not
// be accepted. CaseName makes test names of these, since GoogleTest allows no dots in them.
INSTANTIATE_TEST_SUITE_P(Names, AtomicFileLeftover,
                         ::testing::Values(Leftover{".TAPEFILE.TAP.111.0123abcd.tmp", true},
                                           Leftover{".TAPEFILE.TAP.222.0123abcd.tmp", false},
                                           Leftover{".TAPEFILE.TAP.333.0123abcd.tmp", false},
                                           Leftover{".OTHER.TAP.111.0123abcd.tmp", false},
                                           Leftover{".tapefile.tap.111.0123abcd.tmp", false},
                                           Leftover{".TAPEFILE.TAP.0123abcd.tmp", false},
                                           Leftover{".TAPEFILE.TAP.111.0123abc.tmp", false},
                                           Leftover{".TAPEFILE.TAP.111.0123abcde.tmp", false},
                                           Leftover{".TAPEFILE.TAP.111.0123ABCD.tmp", false},
                                           Leftover{".TAPEFILE.TAP.111.0123abcd.tmp~", false},
                                           Leftover{"TAPEFILE.TAP~", false},
                                           Leftover{".TAPEFILE.TAP.111.0123abcd.TMP", false},
                                           Leftover{"TAPEFILE.TAP.111.0123abcd.tmp", false},
                                           Leftover{".TAPEFILE.TAP.0111.0123abcd.tmp", false},
                                           Leftover{".TAPEFILE.TAP.0.0123abcd.tmp", false},
                                           Leftover{".TAPEFILE.TAP.-111.0123abcd.tmp", false},
                                           Leftover{".TAPEFILE.TAP.11x.0123abcd.tmp", false},
                                           Leftover{".TAPEFILE.TAP..0123abcd.tmp", false},
                                           Leftover{".TAPEFILE.TAP.4294967407.0123abcd.tmp",
                                                    false}),
                         [](const auto& row) { return qwerl::testing::CaseName(row.param.name); });

TEST_F(AtomicFile, FoldersAndLinksNamedLikeLeftoversAreKept)
{
    // Both names below have the exact form of a leftover, and the injected kill calls their writer
    // gone, so nothing but the type of the entry can save them.
    fs::create_directory(dir.path() / ".TAPEFILE.TAP.111.0123abcd.tmp");
    WriteText(dir.file("elsewhere"), "kept");
    // The link leads to a regular file, so a check that followed links would take it for a
    // leftover; the type of the link itself has to be looked at.
    fs::create_symlink("elsewhere", dir.path() / ".TAPEFILE.TAP.111.89abcdef.tmp");
    AtomicFileOps ops = AtomicFileOps::System();
    ops.kill = [](pid_t, int) {
        errno = ESRCH;
        return -1;
    };
    EXPECT_EQ(WriteFileAtomically(file, "new", ops), kWritten);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{".TAPEFILE.TAP.111.0123abcd.tmp",
                                                     ".TAPEFILE.TAP.111.89abcdef.tmp",
                                                     "TAPEFILE.TAP", "elsewhere"}));
}

// While it writes, the temporary file carries the writer's process id.
TEST_F(AtomicFile, TemporaryFileIsNamedAfterTheFileAndTheWriter)
{
    std::vector<std::string> during;
    AtomicFileOps ops = AtomicFileOps::System();
    // The sync is the point where the temporary file exists and the rename has not happened, so
    // the listing taken here shows its name.
    ops.sync = [&](int fd) {
        during = dir.names();
        return ::fsync(fd);
    };
    EXPECT_EQ(WriteFileAtomically(file, "new", ops), kWritten);
    // Must stop the test on failure, since during[0] is read next. The target did not exist
    // before, so the temporary file is the one entry.
    ASSERT_EQ(during.size(), 1u);
    const std::string prefix = ".TAPEFILE.TAP." + std::to_string(::getpid()) + ".";
    EXPECT_TRUE(during[0].starts_with(prefix)) << during[0];
    EXPECT_TRUE(during[0].ends_with(".tmp")) << during[0];
    // 8 characters of hex digits and the 4 of ".tmp" follow the prefix. The clean-up of leftovers
    // relies on this exact form, so the two have to change together.
    EXPECT_EQ(during[0].size(), prefix.size() + 8 + 4) << during[0];
}

// A file known by two names stays one file: both names show the new bytes.
struct LinkedWrite {
    const char* name;
    std::string before;
    std::string after;
};

void PrintTo(const LinkedWrite& row, std::ostream* os) { *os << row.name; }

class AtomicFileHardLink : public AtomicFile, public ::testing::WithParamInterface<LinkedWrite> {};

TEST_P(AtomicFileHardLink, BothNamesShowTheNewBytes)
{
    const std::string other = dir.file("COPY.TAP");
    WriteText(file, GetParam().before);
    ::chmod(file.c_str(), 0640);
    fs::create_hard_link(file, other);
    // Taken before the write, through one name, and compared afterwards through the other.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    EXPECT_EQ(qwerl::WriteFileKeepingLinks(file, GetParam().after), kWritten);
    EXPECT_EQ(ReadText(file), GetParam().after);
    EXPECT_EQ(ReadText(other), GetParam().after);
    struct stat after {};
    ASSERT_EQ(::stat(other.c_str(), &after), 0);
    // The same inode number shows that the file was rewritten in place. A replacement would give
    // this name a new inode and leave the other name with the old bytes.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"COPY.TAP", "TAPEFILE.TAP"}));
}

// "shorter" goes from 100000 bytes to a few, so the file has to be cut or old bytes would remain
// at its end; "longer" grows it, and the last two rows go to and from length zero.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AtomicFileHardLink,
    ::testing::Values(LinkedWrite{"shorter", std::string(100000, 'o'), "12.\t +\r\n12.\t T\r\n"},
                      LinkedWrite{"longer", "old\r\n", std::string(300000, 'n')},
                      LinkedWrite{"empty", "old\r\n", ""}, LinkedWrite{"intoEmpty", "", "new\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Killed at random moments while it saves over a file with two names, a writer always leaves a
// whole tape to be found: the file itself, or the copy of its old bytes beside it ("NAME~"), which
// stays until the new bytes and the new length are on the disk. The next save ends with its own
// tape under both names and nothing beside them.
TEST_F(AtomicFile, KilledWhileWritingALinkedFileLeavesAWholeTapeToFind)
{
    const std::string other = dir.file("COPY.TAP");
    // The name under which the writer keeps the old bytes while it changes a linked file in place.
    const std::string copy = file + "~";
    // Tapes of different lengths, so that a write cut short is neither of them.
    const auto tape = [](int rows, const char* mark) {
        std::string text;
        for (int row = 0; row < rows; ++row)
            text += std::to_string(row) + ".\t " + mark + "\r\n";
        return text;
    };
    // Rows take their digits plus 6 bytes, so the two tapes are 208890 and 68890 bytes long.
    // Written 1024 bytes at a time that is about 204 and 68 calls, enough room for a kill to land
    // between two of them.
    const std::string longer = tape(20000, "+");
    const std::string shorter = tape(7000, "-");
    const auto isTape = [&](const std::string& text) { return text == longer || text == shorter; };
    WriteText(file, longer);
    fs::create_hard_link(file, other);

    // The fixed seed repeats the same series of delays; where a kill lands still depends on how
    // fast the child runs.
    std::mt19937 random(20270104);
    constexpr int kills = 100;
    // These two counts are only printed at the end, not checked, because timing decides how many
    // kills hit the rewrite.
    int cutShort = 0;
    int copiesLeft = 0;
    for (int round = 0; round < kills; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Small writes stretch the rewrite, so that more kills land inside it.
            AtomicFileOps ops = AtomicFileOps::System();
            ops.write = [](int fd, const void* data, std::size_t size) {
                return ::write(fd, data, std::min<std::size_t>(size, 1024));
            };
            // Saves without end, the shorter tape first and then in turn, until the parent kills
            // it, so the loop needs no exit.
            for (int save = 0;; ++save)
                (void)qwerl::WriteFileKeepingLinks(file, save % 2 ? longer : shorter, ops);
        }
        const int delay = std::uniform_int_distribution<int>(100, 4000)(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // Read after waitpid, when the child can no longer change anything.
        const std::string left = ReadText(file);
        const bool hasCopy = fs::exists(copy);
        cutShort += !isTape(left);
        copiesLeft += hasCopy;
        // A torn file is allowed only with a whole copy beside it. If the file is whole, the copy
        // may exist or not and its bytes do not matter.
        if (!isTape(left)) {
            ASSERT_TRUE(hasCopy) << "kill " << round << " after " << delay << " µs left "
                                 << left.size() << " bytes and no copy";
            ASSERT_TRUE(isTape(ReadText(copy))) << "kill " << round << ": the copy is torn too";
        }
        // Compared with == inside ASSERT_TRUE so that a failure does not print two tapes of up to
        // 200 KB.
        ASSERT_TRUE(ReadText(other) == left) << "the two names parted";

        const std::string& next = round % 2 ? longer : shorter;
        // This save starts from whatever the kill left, possibly a torn file and a copy, and must
        // clear up both.
        ASSERT_EQ(qwerl::WriteFileKeepingLinks(file, next), kWritten);
        ASSERT_TRUE(ReadText(other) == next);
        ASSERT_EQ(dir.names(), (std::vector<std::string>{"COPY.TAP", "TAPEFILE.TAP"}));
    }
    // Shows whether the kills reached the interesting moments: with none cut short, the run has
    // said nothing about torn files.
    std::printf("%d kills: %d left the file cut short, %d left the copy beside it\n", kills,
                cutShort, copiesLeft);
}

// A copy left by a rewrite that was cut short is the whole tape while the file may be torn: the
// next rewrite keeps it as its copy, instead of copying the torn file over it, and removes it once
// the new bytes are synced.
TEST_F(AtomicFile, ACopyLeftBehindIsTheCopyOfTheNextRewrite)
{
    const std::string copy = file + "~";
    // Cut off inside its second row, as a killed rewrite would leave it; the copy below holds both
    // rows.
    WriteText(file, "12.\t +\r\n3");
    WriteText(copy, "12.\t +\r\n3.\t +\r\n");
    fs::create_hard_link(file, dir.path() / "COPY.TAP");
    std::vector<std::string> copies;
    AtomicFileOps ops = AtomicFileOps::System();
    // Notes the copy's text at the time of each sync, before the new bytes are known to be on the
    // disk.
    ops.sync = [&](int fd) {
        copies.push_back(ReadText(copy));
        return ::fsync(fd);
    };
    EXPECT_EQ(qwerl::WriteFileKeepingLinks(file, "new\r\n", ops), kWritten);
    // Exactly one entry: the old copy is used as it is, so the file's own sync is the only one. A
    // writer that copied again would sync twice or show the torn text here.
    EXPECT_EQ(copies, std::vector<std::string>{"12.\t +\r\n3.\t +\r\n"});
    EXPECT_EQ(ReadText(dir.file("COPY.TAP")), "new\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"COPY.TAP", "TAPEFILE.TAP"}));
}

// A rewrite that fails once the file's bytes have begun to change leaves the copy for the next
// one; a folder standing where the copy goes stops the rewrite before anything changes.
TEST_F(AtomicFile, TheCopyStaysWhileTheFileMayBeTorn)
{
    const std::string copy = file + "~";
    WriteText(file, "old");
    fs::create_hard_link(file, dir.path() / "COPY.TAP");
    AtomicFileOps ops = AtomicFileOps::System();
    // The count lives in the mutable lambda. The first sync, of the copy, succeeds; the second, of
    // the file itself, fails when its bytes have already been changed.
    ops.sync = [syncs = 0](int fd) mutable {
        if (++syncs == 1)
            return ::fsync(fd); // the copy's own
        errno = EIO;
        return -1;
    };
    EXPECT_EQ(qwerl::WriteFileKeepingLinks(file, "newer", ops).reason(), "Input/output error");
    // The file can no longer be relied on, so the copy has to outlive the failed write. The next
    // successful write removes it.
    EXPECT_EQ(ReadText(copy), "old");
    EXPECT_EQ(qwerl::WriteFileKeepingLinks(file, "newest"), kWritten);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"COPY.TAP", "TAPEFILE.TAP"}));

    fs::create_directory(copy);
    EXPECT_EQ(qwerl::WriteFileKeepingLinks(file, "lost").reason(),
              "TAPEFILE.TAP~ is not a regular file");
    // Read through the second name: both names share one inode, so the unchanged text here shows
    // that the file was not touched.
    EXPECT_EQ(ReadText(dir.file("COPY.TAP")), "newest");
}

TEST_F(AtomicFile, HardLinkReachedThroughASymbolicLinkIsWrittenInPlace)
{
    WriteText(file, "old");
    fs::create_hard_link(file, dir.path() / "COPY.TAP");
    fs::create_symlink("TAPEFILE.TAP", dir.path() / "link");
    // The count of names has to be taken from the target. The symbolic link has just one name, and
    // going by it would replace the file and leave COPY.TAP with "old".
    EXPECT_EQ(qwerl::WriteFileKeepingLinks(dir.file("link"), "new"), kWritten);
    EXPECT_EQ(ReadText(dir.file("COPY.TAP")), "new");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
}

// A file with one name is still replaced, never rewritten in place, and the settings writer
// replaces even a linked file.
TEST_F(AtomicFile, OnlyLinkedFilesAreWrittenInPlace)
{
    const auto inode = [](const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_ino;
    };
    WriteText(file, "old");
    const ino_t single = inode(file);
    EXPECT_EQ(qwerl::WriteFileKeepingLinks(file, "new"), kWritten);
    // The replacement is created while the old file still exists, so the two cannot share an inode
    // number, and a different number proves that the file was replaced.
    EXPECT_NE(inode(file), single);
    EXPECT_EQ(ReadText(file), "new");

    fs::create_hard_link(file, dir.path() / "COPY.TAP");
    // Replacing gives this name a new file and parts the two names: COPY.TAP keeps the former text
    // "new".
    EXPECT_EQ(WriteFileAtomically(file, "split"), kWritten);
    EXPECT_EQ(ReadText(dir.file("COPY.TAP")), "new");
}

TEST_F(AtomicFile, LinkedFileThatCannotBeWrittenInPlaceIsReported)
{
    WriteText(file, "old");
    fs::create_hard_link(file, dir.path() / "COPY.TAP");
    AtomicFileOps ops = AtomicFileOps::System();
    // Fails from the first sync on, which is the copy's own, so the rewrite stops before the file
    // changes and the unfinished copy must not stay behind.
    ops.sync = [](int) {
        errno = EIO;
        return -1;
    };
    EXPECT_EQ(qwerl::WriteFileKeepingLinks(file, "new", ops).reason(), "Input/output error");
    ::chmod(file.c_str(), 0444);
    EXPECT_EQ(qwerl::WriteFileKeepingLinks(file, "lost").reason(), "the file is read-only");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"COPY.TAP", "TAPEFILE.TAP"}));
}

// Real failures come from a child process: the helper program run as another user or inside a
// private mount namespace, since these tests run as root, where permission bits stop nothing.

const std::string kHelper = ATOMICWRITE_HELPER;
// A prefix for shell commands, hence the space at its end. The groups are cleared as well, because
// the extra groups of root could still grant access to a file.
const std::string kNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

// Has to be the same number as in kNobody: files are given to this user, and the helper then runs
// as it.
constexpr uid_t kNobodyId = 65534;

// One mix of owners and permissions, with what the helper prints when user 65534 writes there.
struct OtherUser {
    const char* name;
    bool ownFolder; // the folder belongs to the user, so it may create files there
    bool ownFile;
    unsigned mode;
    const char* command;  // "file": 100 bytes replace it; "profile": one settings key is written
    const char* expected; // the helper's output
};

void PrintTo(const OtherUser& row, std::ostream* os) { *os << row.name; }

class AtomicFileOtherUser : public AtomicFile, public ::testing::WithParamInterface<OtherUser> {};

TEST_P(AtomicFileOtherUser, WritesOnlyWhatTheUserMayReplace)
{
    // Skips instead of failing where the machine cannot run the test: first if the user cannot be
    // switched, then if that user cannot start the helper, which ends with status 2 when run
    // without arguments.
    if (RunShell(kNobody + "true").status != 0)
        GTEST_SKIP() << "setpriv cannot switch to user 65534 here";
    // The helper is run from the build tree, which that user must be able to reach.
    if (RunShell(kNobody + kHelper).status != 2)
        GTEST_SKIP() << "user 65534 cannot run " << kHelper;
    // The folder is opened to mode 0755 next, so that the other user can enter it and a refusal
    // comes from the row's own permissions.
    const OtherUser& row = GetParam();
    ::chmod(dir.path().c_str(), 0755);
    if (row.ownFolder) {
        ASSERT_EQ(::chown(dir.path().c_str(), kNobodyId, kNobodyId), 0);
    }
    // Valid settings text, since the "profile" rows parse it; the "file" rows only need to
    // recognise it afterwards.
    const std::string old = "[Options]\nTapeVisible=-1\n";
    WriteText(file, old);
    ::chmod(file.c_str(), row.mode);
    if (row.ownFile) {
        ASSERT_EQ(::chown(file.c_str(), kNobodyId, kNobodyId), 0);
    }

    // string_view makes this a comparison of the text; two const char* would be compared by
    // address.
    const std::string tail =
        row.command == std::string_view("file") ? " 100" : " Options TapeVisible 0";
    const ShellRun run = RunShell(kNobody + kHelper + " " + row.command + " " + file + tail);
    EXPECT_EQ(run.output, row.expected);
    const bool written = run.status == 0;
    // Ties the exit status to the bytes both ways: the file differs from the old text exactly when
    // the helper reported success.
    EXPECT_EQ(ReadText(file) == old, !written);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"TAPEFILE.TAP"});
}

// Two permissions are needed together. "writableFileInOthersFolder" may write the file but not
// create a temporary one beside it, and "othersFileInOwnFolder" could rename over the file but is
// refused because the file itself is not writable for the user.
INSTANTIATE_TEST_SUITE_P(
    Files, AtomicFileOtherUser,
    ::testing::Values(
        OtherUser{"ownFileInOwnFolder", true, true, 0644, "profile", "ok\n"},
        OtherUser{"othersFileInOthersFolder", false, false, 0644, "file",
                  "failed: Permission denied\n"},
        OtherUser{"writableFileInOthersFolder", false, false, 0666, "file",
                  "failed: Permission denied\n"},
        OtherUser{"othersFileInOwnFolder", true, false, 0644, "file",
                  "failed: Permission denied\n"},
        OtherUser{"othersFileInOwnFolderProfile", true, false, 0644, "profile",
                  "failed: profile write\n"},
        // Replacing would be allowed, but a settings file that cannot be read is not overwritten.
        OtherUser{"unreadableOwnFile", true, true, 0200, "profile", "failed: profile write\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AtomicFile, FullDiskLeavesTheOldFileWhole)
{
    const std::string mnt = dir.file("small");
    fs::create_directory(mnt);
    // The single quote opened here is left open on purpose: callers append commands that run
    // inside the namespace and close it themselves, so those commands must not contain a single
    // quote.
    const std::string mount = "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs " + mnt;
    if (RunShell(mount + "'").status != 0)
        GTEST_SKIP() << "no private mount namespace with a tmpfs here (unshare -m, mount)";

    // Everything happens inside the namespace: the small file system vanishes with it.
    const ShellRun run = RunShell(mount + " && cd " + mnt
                                  + " && printf old > ROLLSUM.INI"
                                    " && "
                                  + kHelper + " file " + mnt
                                  + "/ROLLSUM.INI 200000;"
                                    " echo rc=$?; cat ROLLSUM.INI; echo; ls -A'");
    // 200000 bytes cannot fit in 64 KB. The old text follows the exit status, and ls -A, which
    // also lists names with a dot, shows that no temporary file takes up the little room left.
    EXPECT_EQ(run.output, "failed: No space left on device\nrc=1\nold\nROLLSUM.INI\n");

    // dd asks for 100 KB on 64 KB and stops when the disk is full; "true" hides its error so that
    // the chain goes on. Even a change of one key then finds no room for its temporary file.
    const ShellRun profile =
        RunShell(mount + " && cd " + mnt
                 + " && printf \"[Options]\\nTapeVisible=-1\\n\" > ROLLSUM.INI"
                   " && (dd if=/dev/zero of=fill bs=1k count=100 2>/dev/null; true)"
                   " && "
                 + kHelper + " profile " + mnt
                 + "/ROLLSUM.INI Options "
                   " TapeLength 500; echo rc=$?; cat ROLLSUM.INI; ls -A'");
    EXPECT_EQ(profile.output,
              "failed: profile write\nrc=1\n[Options]\nTapeVisible=-1\nROLLSUM.INI\nfill\n");

    // A linked file is written in place, but only once the room for its new bytes is claimed.
    const ShellRun linked =
        RunShell(mount + " && cd " + mnt
                 + " && printf old > TAPE.TAP"
                   " && ln TAPE.TAP COPY.TAP && "
                 + kHelper + " linked " + mnt
                 + "/TAPE.TAP 200000; echo rc=$?; cat TAPE.TAP; echo; cat COPY.TAP;"
                   " echo; LC_ALL=C ls -A'");
    // "old" appears twice, once for each name: the shortage was noticed before the shared bytes
    // were touched, and no TAPE.TAP~ is left in the listing.
    EXPECT_EQ(linked.output,
              "failed: No space left on device\nrc=1\nold\nold\nCOPY.TAP\nTAPE.TAP\n");
}

} // namespace
