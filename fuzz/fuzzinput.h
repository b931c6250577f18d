#pragma once

// The fuzz input read front to back: bytes, 16-bit words and texts, with zeros and empty texts
// once it runs out, so that every input is a whole run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qwerl {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    int word() { return static_cast<std::int16_t>(byte() | (byte() << 8)); }
    // The next `length` bytes, or as many as are left.
    std::string_view text(std::size_t length)
    {
        const std::size_t n = std::min(length, m_size - std::min(m_pos, m_size));
        const std::string_view s(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return s;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace qwerl
