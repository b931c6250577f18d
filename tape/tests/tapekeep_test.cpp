// The kept tape's file: what the engine had comes back exactly, and every file this writer would
// not have written is refused and moved aside.
#include "tape/tapekeep.h"

#include "tape/tests/lockheldelsewhere.h"
#include "tape/tests/tapeenginetesting.h"
#include "tape/tests/testfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <thread>

namespace {

using namespace tapeenginetest;
using qwerl::TapeSnapshot;
using qwerl::testing::LockHeldElsewhere;
using qwerl::testing::ReadText;
using qwerl::testing::ScratchDir;
using qwerl::testing::WriteText;

// A tape with a bit of everything: memory, a paper advance, an overflow cleared, a pending
// operator with its highlight, a number being typed.
TapeEngine Worked()
{
    TapeEngine engine;
    engine.tape().reset();
    Press(engine, "12.5 + 3 = MS 7 / 0 = C ADV 1234567 * 1000 = 2 / 3 = * 4.25");
    return engine;
}

TEST(KeptTape, TheStateAndTheRowsComeBackExactly)
{
    const TapeEngine engine = Worked();
    const TapeSnapshot snapshot = engine.snapshot();
    const std::optional<TapeSnapshot> read = qwerl::ReadKeptTapeText(qwerl::KeptTapeText(snapshot));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, snapshot);

    // A fresh engine given the kept tape goes on as the first one does.
    TapeEngine first = Worked();
    TapeEngine restored;
    restored.restore(*read);
    EXPECT_EQ(restored.snapshot(), snapshot);
    EXPECT_FALSE(restored.canUndo()) << "a restored tape starts its record afresh";
    Press(first, "= MR + 1 =");
    Press(restored, "= MR + 1 =");
    EXPECT_EQ(restored.snapshot(), first.snapshot());
    EXPECT_EQ(restored.displayCaption(), first.displayCaption());
}

TEST(KeptTape, CellsWithAnyCharacterComeBack)
{
    TapeSnapshot snapshot;
    snapshot.state.entryText = "12";
    snapshot.state.caption = "a\\b\tc\r\nd\x01\x7f";
    snapshot.rows = {{"", ""}, {" ", " "}, {"\\x41", " \t"}, {"Ünïcödé", " T"}};
    const std::optional<TapeSnapshot> read = qwerl::ReadKeptTapeText(qwerl::KeptTapeText(snapshot));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, snapshot);
}

TEST(KeptTape, FilesItDidNotWriteAreRefused)
{
    const std::string good = qwerl::KeptTapeText(Worked().snapshot());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"garbage", "\x7f"
                    "ELF\x02\x01\x01 garbage \xff\xfe\n\n"},
        {"another program's file", "[Options]\nTapeVisible=-1\n"},
        {"a newer version", replaced("QwerlKeptTape 1\n", "QwerlKeptTape 2\n")},
        {"no end", replaced("end\n", "")},
        {"no line end after the end", replaced("end\n", "end")},
        {"something after the end", good + "more\n"},
        {"a field left out", replaced("accumulator ", "acumulator ")},
        {"not a number", replaced("memoryValue ", "memoryValue x")},
        {"not finite", replaced("memoryValue 15.5", "memoryValue nan")},
        {"a state beyond the last", replaced("calcState 2", "calcState 5")},
        {"a flag that is not one", replaced("memoryVisible 1", "memoryVisible 2")},
        {"more rows than there are", replaced("\nrows ", "\nrows 9")},
        {"a broken escape", replaced("\nend\n", "\n\\q\t \nend\n")},
        {"a raw control character", replaced("caption ", "caption \x01")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(qwerl::ReadKeptTapeText(text).has_value());
    }
    for (std::size_t size = 0; size < good.size(); size += 10) {
        SCOPED_TRACE(::testing::Message() << "truncated to " << size << " bytes");
        EXPECT_FALSE(qwerl::ReadKeptTapeText(good.substr(0, size)).has_value());
    }
}

class KeptTapeFile : public ::testing::Test {
protected:
    std::string path() const { return m_dir.file("qwerl/KEPTTAPE.TXT"); }
    ScratchDir m_dir;
};

TEST_F(KeptTapeFile, WrittenUnderTheFolderItMakesAndLoadedBack)
{
    const TapeSnapshot snapshot = Worked().snapshot();
    qwerl::KeptTapeWriter writer(path());
    EXPECT_TRUE(writer.write(snapshot)) << "written at once while the folder is free";
    EXPECT_EQ(qwerl::LoadKeptTape(path()), snapshot);
    EXPECT_TRUE(std::filesystem::exists(path())) << "a good file stays where it is";
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.file("qwerl")),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(writer.remove());
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_EQ(qwerl::LoadKeptTape(path()), std::nullopt) << "none kept";
}

// Whether the kept file comes to hold `snapshot` within a few seconds.
bool BecomesKept(const std::string& path, const TapeSnapshot& snapshot)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (qwerl::ReadKeptTapeText(ReadText(path)) != snapshot) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// While another process holds the folder, writes return at once and wait; once it is free the
// latest one is written, under the lock: what the other process wrote meanwhile is replaced only
// then. A removal waits its turn in the same way.
TEST_F(KeptTapeFile, AHeldFolderHoldsUpNoWriteAndTheLatestIsWrittenOnceItIsFree)
{
    ASSERT_TRUE(std::filesystem::create_directories(m_dir.file("qwerl")));
    const std::string others = qwerl::KeptTapeText(TapeEngine().snapshot());
    qwerl::KeptTapeWriter writer(path());
    TapeEngine engine = Worked();
    const TapeSnapshot first = engine.snapshot();
    Press(engine, "=");
    const TapeSnapshot latest = engine.snapshot();
    {
        LockHeldElsewhere other(m_dir.file("qwerl"), [&] { WriteText(path(), others); });
        EXPECT_FALSE(writer.write(first));
        EXPECT_FALSE(writer.write(latest));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(ReadText(path()), others) << "nothing written past the other process's lock";
    }
    EXPECT_TRUE(BecomesKept(path(), latest));

    {
        LockHeldElsewhere other(m_dir.file("qwerl"));
        EXPECT_FALSE(writer.remove());
        EXPECT_TRUE(std::filesystem::exists(path()));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::filesystem::exists(path()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(std::filesystem::exists(path())) << "removed once the folder is free";
}

// A writer that ends while the folder is still held (a hung second suite) writes the latest
// snapshot anyway after its wait, and a removal waiting is carried out then too.
TEST_F(KeptTapeFile, WhatStillWaitsIsWrittenWhenTheWriterEnds)
{
    ASSERT_TRUE(std::filesystem::create_directories(m_dir.file("qwerl")));
    const TapeSnapshot snapshot = Worked().snapshot();
    LockHeldElsewhere other(m_dir.file("qwerl"));
    {
        qwerl::KeptTapeWriter ending(path(), std::chrono::milliseconds(100));
        EXPECT_FALSE(ending.write(TapeEngine().snapshot()));
        EXPECT_FALSE(ending.write(snapshot));
    }
    EXPECT_EQ(qwerl::ReadKeptTapeText(ReadText(path())), snapshot);
    {
        qwerl::KeptTapeWriter ending(path(), std::chrono::milliseconds(100));
        EXPECT_FALSE(ending.remove());
    }
    EXPECT_FALSE(std::filesystem::exists(path()));
}

// A state folder that cannot be made is no other writer's turn: nothing waits for it, neither a
// write nor the writer's end.
TEST_F(KeptTapeFile, AFolderThatCannotBeMadeIsNotWaitedFor)
{
    WriteText(m_dir.file("file"), "not a folder");
    const auto started = std::chrono::steady_clock::now();
    {
        qwerl::KeptTapeWriter writer(m_dir.file("file/qwerl/KEPTTAPE.TXT"),
                                     std::chrono::minutes(1));
        EXPECT_FALSE(writer.write(Worked().snapshot())) << "it cannot be written";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30))
        << "the end waited for a lock nobody holds";
}

TEST_F(KeptTapeFile, AnUnreadableFileIsMovedAsideAndSaidSo)
{
    const std::string good = qwerl::KeptTapeText(Worked().snapshot());
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"empty", [&] { WriteText(path(), ""); }},
        {"truncated", [&] { WriteText(path(), good.substr(0, good.size() / 2)); }},
        {"garbage", [&] { WriteText(path(), "\x01\x02\x03 not a tape\n"); }},
        {"100 MB",
         [&] {
             const int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, 100 * 1024 * 1024), 0); // sparse: quick to make
             ::close(fd);
         }},
        {"a folder", [&] { std::filesystem::create_directory(path()); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories(m_dir.file("qwerl"));
        std::filesystem::remove_all(path() + ".bad");
        make();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(qwerl::LoadKeptTape(path()), std::nullopt);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(path() + ".bad"), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(path())) << "moved aside";
        EXPECT_TRUE(std::filesystem::exists(path() + ".bad"));
    }
    // What is left aside is never read again: the next load finds no kept tape and says nothing.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(qwerl::LoadKeptTape(path()), std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(KeptTapePlace, TheStateFolder)
{
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string saved = state ? state : "";
    ::setenv("XDG_STATE_HOME", "/some/state", 1);
    EXPECT_EQ(qwerl::KeptTapePath(), "/some/state/qwerl/KEPTTAPE.TXT");
    ::setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(qwerl::StateDirectory(), std::string(std::getenv("HOME")) + "/.local/state/qwerl");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(qwerl::StateDirectory(), std::string(std::getenv("HOME")) + "/.local/state/qwerl");
    if (state)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
}

} // namespace
