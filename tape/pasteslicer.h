#pragma once

// A paste typed a slice at a time, so that the window can go back to its event loop between
// slices and a long paste can be stopped. A slice ends only where typing the two parts equals
// typing the whole: never inside a multi-byte character, and never between the CR and the LF of
// a line end, which "Add after each Line" counts as one. Stopping after any slice leaves the
// engine as if the text up to there had been pasted at once. The slicer reads the text where it
// lies, and may decode each slice before it is typed.
#include "tape/tapeengine.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qwerl {

class PasteSlicer {
public:
    // About 10 ms of typing each: the window answers between two slices.
    static constexpr std::size_t SliceBytes = 64 * 1024;

    // Turns the bytes of one slice into the UTF-8 text typed for them.
    using Decoder = std::function<std::string(std::string_view)>;

    // `text` must outlive the slicer. Without a decoder its bytes are typed as they are.
    PasteSlicer(TapeEngine& engine, std::string_view text, PasteAddWhere where, int what,
                std::size_t sliceBytes = SliceBytes, Decoder decode = {});

    // Types the next slice; nothing once the whole text is typed.
    void typeSlice();
    bool finished() const { return m_typed == m_text.size(); }
    std::size_t typedBytes() const { return m_typed; }
    std::size_t totalBytes() const { return m_text.size(); }
    // What the slices typed so far ask of the window, as one paste of them would: one beep however
    // many characters were refused, and the last typed character's button.
    TapeOutcome outcome() const { return m_outcome; }

    // Where the slice of `text` starting at `from` ends: `from` + `bytes`, moved on to the next
    // place where the text may be cut (the end of the text at the latest).
    static std::size_t SliceEnd(std::string_view text, std::size_t from, std::size_t bytes);

private:
    TapeEngine& m_engine;
    std::string_view m_text;
    Decoder m_decode;
    PasteAddWhere m_where;
    int m_what;
    std::size_t m_sliceBytes;
    std::size_t m_typed = 0;
    TapeOutcome m_outcome;
};

} // namespace qwerl
