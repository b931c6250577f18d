#pragma once

// Helpers of the settings and file tests: a fresh directory per test, removed with everything in
// it afterwards; whole-file reading and writing; readable names for table rows.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace qwerl::testing {

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (Base() / "qwerl-tape-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a scratch directory";
        m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

    // The names in the directory, sorted: shows a temporary file left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    // In memory where the system offers it: every settings write syncs its file to the disk, which
    // costs nothing there.
    static std::filesystem::path Base()
    {
        std::error_code ignored;
        const std::filesystem::path memory = "/dev/shm";
        if (std::filesystem::is_directory(memory, ignored) && ::access(memory.c_str(), W_OK) == 0)
            return memory;
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path m_path;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A test name made from a row's input: «TapeLength=-5» becomes "TapeLength_minus5".
inline std::string CaseName(std::string_view input)
{
    if (input.empty())
        return "empty";
    std::string name;
    for (const char c : input) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (c == '-')
            name += "minus";
        else if (c == '+')
            name += "plus";
        else if (c == '.')
            name += "point";
        else
            name += '_';
    }
    return name;
}

} // namespace qwerl::testing
