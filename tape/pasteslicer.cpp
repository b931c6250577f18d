#include "tape/pasteslicer.h"

#include <algorithm>
#include <utility>

namespace qwerl {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whether typing text[..at) and then text[at..) equals typing the text at once. The engine skips
// the continuation bytes of a multi-byte character, and after a CR it takes an LF as part of the
// same line end; a paste starts as if no CR came before.
bool MayCutAt(std::string_view text, std::size_t at)
{
    if (at == 0 || at >= text.size())
        return true;
    if (IsContinuationByte(text[at]))
        return false;
    if (text[at] != '\n')
        return true;
    std::size_t before = at - 1;
    while (before > 0 && IsContinuationByte(text[before]))
        --before;
    return text[before] != '\r';
}

} // namespace

PasteSlicer::PasteSlicer(TapeEngine& engine, std::string_view text, PasteAddWhere where, int what,
                         std::size_t sliceBytes, Decoder decode)
    : m_engine(engine),
      m_text(text),
      m_decode(std::move(decode)),
      m_where(where),
      m_what(what),
      m_sliceBytes(std::max<std::size_t>(sliceBytes, 1))
{}

std::size_t PasteSlicer::SliceEnd(std::string_view text, std::size_t from, std::size_t bytes)
{
    std::size_t end =
        from + std::min(std::max<std::size_t>(bytes, 1), text.size() - std::min(from, text.size()));
    while (!MayCutAt(text, end))
        ++end;
    return end;
}

void PasteSlicer::typeSlice()
{
    if (finished())
        return;
    const std::size_t end = SliceEnd(m_text, m_typed, m_sliceBytes);
    // The slices after the first join the first's undo step: a paste is undone whole.
    const std::string_view bytes = m_text.substr(m_typed, end - m_typed);
    const std::string decoded = m_decode ? m_decode(bytes) : std::string();
    const std::string_view slice = m_decode ? std::string_view(decoded) : bytes;
    const TapeOutcome typed = m_typed == 0 ? m_engine.paste(slice, m_where, m_what)
                                           : m_engine.continuePaste(slice, m_where, m_what);
    m_typed = end;
    m_outcome.beeped = m_outcome.beeped || typed.beeped;
    if (typed.pressedButton)
        m_outcome.pressedButton = typed.pressedButton;
}

} // namespace qwerl
