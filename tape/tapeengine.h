#pragma once

// The tape calculator: an adding machine with one pending two-operand operator, a memory register,
// percent, square root, reciprocal and power, printing every operand, operator and total on its
// paper tape. The window feeds it keypad keys (clicked, or typed and mapped by the window) and
// paste text, acts on each action's outcome (a beep, a button to show pressed), then redraws from
// its state: display caption, highlighted operator buttons, memory indicator, and the tape.
//
// Guarantees: the display never shows "inf" or "nan"; every arithmetic failure (overflow, division
// by zero, a power with no real result, the root of a negative number, the reciprocal of zero, an
// overflowing memory sum or percentage, a typed number beyond the double range) enters the error
// state, which shows "Overflow" and accepts only C and CE. Keys that make no sense at the moment
// change nothing; the action's outcome says so, and the window turns that into the system beep.
// No Qt, no files, no timers: the 300 ms pressed look of a typed key is the window's.
#include "tape/papertape.h"
#include "tape/tapelayout.h"

#include <array>
#include <cstdint>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace qwerl {

class NumberPattern;

// A key of the keypad, by its button's index (TCButton 0..28); 0 to 9 are the digits. A scoped
// type, so a character code (Form_KeyPress's) cannot be passed where a key is meant.
enum class TapeKey : int {
    BTN_POINT = 10,
    BTN_SQRT = 11,
    BTN_PERCENT = 12,
    BTN_RECIP = 13,
    BTN_EQUALS = 14,
    BTN_MPLUS = 15,
    BTN_MSTORE = 16,
    BTN_MRECALL = 17,
    BTN_MCLEAR = 18,
    BTN_CLEAR = 19,
    BTN_CLEARENTRY = 20,
    BTN_BACKSPACE = 21,
    BTN_SIGN = 22,
    BTN_ADVANCE = 23,
    BTN_ADD = 24,
    BTN_SUB = 25,
    BTN_MUL = 26,
    BTN_DIV = 27,
    BTN_POW = 28,
};
inline constexpr int KeyCount = 29;

// The key's place in the keypad's tables (its button, its caption colour, its highlight); a
// value outside 0..28 gives KeyCount or more.
constexpr std::size_t KeyIndex(TapeKey key)
{
    return static_cast<std::size_t>(static_cast<unsigned>(static_cast<int>(key)));
}
// The key of a digit 0..9.
constexpr TapeKey DigitKey(int digit) { return static_cast<TapeKey>(digit); }
// Every key in keypad order, and the operator keys BTN_ADD..BTN_POW in theirs.
inline constexpr std::array<TapeKey, KeyCount> AllKeys = [] {
    std::array<TapeKey, KeyCount> keys{};
    for (int i = 0; i < KeyCount; ++i)
        keys[static_cast<std::size_t>(i)] = static_cast<TapeKey>(i);
    return keys;
}();
inline constexpr std::array<TapeKey, 5> OperatorKeys = {TapeKey::BTN_ADD, TapeKey::BTN_SUB,
                                                        TapeKey::BTN_MUL, TapeKey::BTN_DIV,
                                                        TapeKey::BTN_POW};
// The key of a keypad index 0..28; nothing for any other index.
constexpr std::optional<TapeKey> KeyOfIndex(int index)
{
    if (index < 0 || index >= KeyCount)
        return std::nullopt;
    return static_cast<TapeKey>(index);
}

// What a key means at the moment.
enum class CalcState {
    STATE_READY = 0,    // ready, typing a first number
    STATE_OPERATOR = 1, // an operator key was just pressed
    STATE_SECOND = 2,   // typing the second operand
    STATE_RESULT = 3,   // a total, root, reciprocal or percent is shown
    STATE_ERROR = 4,    // "Overflow" is shown
};

// The pending two-operand operator; the accumulator is always its left operand.
enum class Operator { OP_NONE = 0, OP_ADD = 1, OP_SUB = 2, OP_MUL = 3, OP_DIV = 4, OP_POW = 5 };

// Which of EntryText and CurrentValue changed last.
enum class DisplaySync {
    SYNC_FROM_ENTRY = 0, // EntryText was edited; CurrentValue follows from it
    SYNC_FROM_VALUE = 1, // CurrentValue was computed; EntryText follows from it
    SYNC_DONE = 2,
};

// What an other character of pasted text does.
enum class PasteAddWhere {
    PASTE_ADD_NONE = 0,         // ignored
    PASTE_ADD_AFTER_NUMBER = 1, // each one presses the chosen operator
    PASTE_ADD_AFTER_LINE = 2,   // each line end (CR LF, CR or LF) presses it once
};

// The option a stored "PasteAddWhere" setting stands for; out-of-range values are pulled into
// range.
PasteAddWhere PasteAddWhereOf(int setting);

// "+", "-", "*", "/", "^" for OP_ADD..OP_POW; "" for OP_NONE.
std::string OperatorSymbol(Operator op);

// The operator of an operator key (BTN_ADD..BTN_POW); OP_NONE for every other key.
Operator OperatorOfKey(TapeKey key);

// The key a typed character reaches, or nothing (Enter is character 13, Esc 27, Backspace 8).
std::optional<TapeKey> KeyForCharacter(int keyAscii);

// A recalled or computed value can stand in the entry in exponent form («1E+20», «-1.5E-07»). The
// display shows its digits, so a digit, point or backspace edits those digits: spelt out first,
// the typed digit cannot land in the exponent. Text without an "E", or whose exponent is not a
// whole number a double can have, comes back unchanged.
std::string PlainDecimal(const std::string& text);

// The calculator's state apart from its settings (number format, tape width and length) and its
// tape: what the engine's record keeps for its rows, and what a kept tape stores.
struct TapeCalculatorState {
    double currentValue = 0;
    double accumulator = 0;
    double memoryValue = 0;
    std::string entryText;
    std::string caption; // the display
    qwerl::CalcState calcState = CalcState::STATE_READY;
    Operator pendingOp = Operator::OP_NONE;
    qwerl::DisplaySync displaySync = DisplaySync::SYNC_DONE;
    // A computed root or reciprocal stands as the second operand.
    bool secondIsComputed = false;
    std::array<bool, 5> highlighted{}; // BTN_ADD..BTN_POW
    bool memoryVisible = false;

    bool operator==(const TapeCalculatorState&) const = default;
};

// The calculator and its tape: what snapshot() gives and restore() takes back.
struct TapeSnapshot {
    TapeCalculatorState state;
    std::deque<TapeRow> rows; // oldest first

    bool operator==(const TapeSnapshot&) const = default;
};

// What a user action asks the window to do besides redrawing.
struct [[nodiscard]] TapeOutcome {
    bool beeped = false;                  // a key made no sense at that moment: the system beep
    std::optional<TapeKey> pressedButton; // the button to show pressed for the keyboard

    bool operator==(const TapeOutcome&) const = default;
};

class TapeEngine {
public:
    static constexpr int DefaultTapeCharsAcross = 39;

    explicit TapeEngine(int tapeLength = PaperTape::DefaultTapeLength);

    // A keypad click (a value outside the keypad is ignored). No button to show pressed: the click
    // pressed it.
    TapeOutcome DispatchKey(TapeKey key);
    // A key from the keyboard, mapped to its keypad key by the window (nothing: a key with no
    // button, which does nothing): carried out as a click, and its button is the one to show
    // pressed.
    TapeOutcome TypeKey(std::optional<TapeKey> key);

    // Types text as if each character were typed: digits, ".", "%", "=", "+", "-", "*", "/", "^"
    // pass on ("-" is always subtract, never a sign), commas are ignored, and every other character
    // follows pasteAddWhere, pressing the operator pasteAddWhat (0..3: "+", "-", "*", "/"; out of
    // range it is pulled into range). The text is UTF-8; a multi-byte character
    // counts once. One beep however many characters were refused; the button shown pressed is the
    // last typed character's.
    TapeOutcome paste(std::string_view text, PasteAddWhere pasteAddWhere, int pasteAddWhat);

    // "" until the first key and after newTape(); "Overflow" in the error state.
    const std::string& displayCaption() const;
    // The number the display shows, as its general text: no grouping, no trailing point («1005»,
    // «-0.5»). "" while the display shows no number (empty, or "Overflow").
    std::string DisplayValueText() const;
    bool isOverflowShown() const { return m_calcState == qwerl::CalcState::STATE_ERROR; }
    qwerl::CalcState CalcState() const { return m_calcState; }
    Operator PendingOp() const { return m_pendingOp; }
    qwerl::DisplaySync DisplaySync() const { return m_displaySync; }
    const std::string& EntryText() const;
    double CurrentValue() const { return m_currentValue; }
    double Accumulator() const { return m_accumulator; }
    double MemoryValue() const { return m_memoryValue; }
    // Operator buttons 24..28 whose caption is white; false for any other key.
    bool isOperatorHighlighted(TapeKey key) const;
    bool memoryIndicatorVisible() const { return m_memoryVisible; }

    // 0 floating point, 1 fixed 2 decimals, 2 fixed 4 decimals; others are pulled into range.
    // Changes nothing on the display by itself: call reformatDisplay() afterwards.
    int NumberFormatMode() const { return m_numberFormatMode; }
    void SetNumberFormatMode(int mode);
    // Shows CurrentValue in the current format; "Overflow" stays while it is shown.
    void reformatDisplay();

    // The text for the display and the tape: the number in the current format, cut or switched to
    // scientific when wider than the tape's number column, "-0." style while a negative number is
    // being typed.
    std::string FormatDisplayNumber(double value) const;

    // The tape font's layout: TapeCharsAcross and the scientific pattern for the display, and the
    // visible rows of the tape (which scrolls its newest row into view). The display keeps its
    // text until the next key or reformatDisplay(). At load: applyLayout(), then newTape() to give
    // the tape its TapeVisibleRows + 1 empty rows.
    void applyLayout(const TapeLayout& layout);
    int TapeCharsAcross() const { return m_tapeCharsAcross; }
    void SetTapeCharsAcross(int chars);

    // File > New tape: the tape of a fresh load, an empty display, no pending operation, entry and
    // accumulator cleared; the memory and its indicator stay.
    void newTape();

    PaperTape& tape() { return m_tape; }
    const PaperTape& tape() const { return m_tape; }
    // The tape length (see PaperTape::SetTapeLength). Rows it drops cannot be brought back by an
    // undo: the undo and redo steps go with them.
    void SetTapeLength(int length);

    // ---- The record: corrections, undo and redo ----
    // For the rows on the tape the engine keeps the keys that produced them (typed, clicked or
    // pasted) and its state before each row's keys; what belongs to rows that fall off the top is
    // dropped with them. A correction replays from the state before the entry; undo and redo go
    // back and forth by whole steps: one key, one whole paste, one correction, one new tape.
    // Changes of format, tape width and length are not steps and are never undone.

    // The longest number a correction may type, sign included (an entry stops growing there).
    static constexpr std::size_t EntryLimit = 1100;
    // Why a correction cannot type `text`, in one line; nothing when it can: an optional "-",
    // digits with at most one "." and at least one digit, commas (ignored) and spaces around.
    static std::optional<std::string> EntryTextProblem(std::string_view text);
    // Whether tape row `row` (0 is the top) is an entry (a number the user gave: the rows marked
    // "+", "-", "*", "/", "^", "=", "SQ", "1/" and "%=") whose keys the record holds.
    bool canCorrectEntry(int row) const;
    // The entry's number as a correction first shows it: its cell without grouping commas and
    // without a point that ends it.
    std::string entryTextOf(int row) const;
    // Makes everything what it would be had `text` been typed for the entry in the first place:
    // the rows before it stay, the rows after it are printed again. False, and nothing changes,
    // for a row that is not a correctable entry or a text EntryTextProblem refuses.
    bool CorrectEntry(int row, std::string_view text);
    // Whether row `row` shows a corrected entry.
    bool isCorrected(int row) const;
    // The keys of an entry in the record's count of keys carried out since the engine was made:
    // the first key of its number (its run) and the key that printed it; the run is empty for a
    // number the calculator computed. A correction types CE, the digits, "." and ± if negative in
    // place of the run's number keys (digits, ".", backspace, ±, CE and MR), keeps the run's other
    // keys (memory keys and paper advance) after them, and carries on with the printing key.
    struct EntryKeys {
        std::uint64_t runStart;
        std::uint64_t printKey;
    };
    std::optional<EntryKeys> entryKeysOf(int row) const;
    std::uint64_t keysCarriedOut() const { return m_journal.firstKey + m_journal.keys.size(); }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Go back or forth one step; false when there is none. At least UndoDepth steps are kept; a
    // new step drops the steps that were undone, and so does a change of format, width or length.
    static constexpr std::size_t UndoDepth = 100;
    bool undo();
    bool redo();

    // The calculator and its tape, spelt out (nothing left to format on demand).
    TapeSnapshot snapshot() const;
    // Takes back a snapshot, in the current settings, and starts the record afresh.
    void restore(const TapeSnapshot& snapshot);
    // Keeps the tape and the state but forgets what produced them: no undo, no redo, and no row
    // can be corrected until new keys print new rows. For a tape restored from elsewhere.
    void startRecordAfresh();
    // The slices of one paste after its first: they join the paste's undo step.
    TapeOutcome continuePaste(std::string_view text, PasteAddWhere pasteAddWhere, int pasteAddWhat);

private:
    static constexpr std::string_view OverflowText = "Overflow";

    // The key handlers return false for a key they refuse (the window beeps).
    [[nodiscard]] bool HandleKeyReady(TapeKey key);
    [[nodiscard]] bool HandleKeyOperator(TapeKey key);
    [[nodiscard]] bool HandleKeySecond(TapeKey key);
    [[nodiscard]] bool HandleKeyResult(TapeKey key);
    [[nodiscard]] bool HandleKeyError(TapeKey key);
    [[nodiscard]] bool ProcessKey(TapeKey key);
    // One key, recorded: the state machine and the display refresh.
    struct RecordedKey {
        TapeKey key;
        bool printsCorrected; // the key prints a corrected entry
    };
    [[nodiscard]] bool RunKey(RecordedKey key);
    [[nodiscard]] bool ProcessKeyInState(TapeKey key);
    TapeOutcome typeText(std::string_view text, PasteAddWhere where, int pasteAddWhat);
    void ComputePending();
    void RefreshDisplay();
    void ResetOperatorHighlight();
    void highlight(TapeKey key);
    void startNewEntry(TapeKey key);
    void takeFirstOperand();
    void applyUnary(TapeKey key);
    void totalLines();
    void enterErrorState();
    const std::string& entry() const;
    void setEntry(std::string text);
    bool entryNegative() const;
    void printCaption(std::string_view mark);
    void fillDeferredRows();
    void setCaptionValue(double value);
    void materializeCaption() const;
    std::string formatCaption(double value, bool negativeEntry) const;

    PaperTape m_tape;
    double m_currentValue = 0;
    double m_accumulator = 0;
    double m_memoryValue = 0;
    // A computed value's entry is its general text, spelt out when it is first read.
    mutable std::string m_entryText;
    mutable bool m_entryPending = false;
    double m_entryValue = 0;
    qwerl::CalcState m_calcState = qwerl::CalcState::STATE_READY;
    Operator m_pendingOp = Operator::OP_NONE;
    qwerl::DisplaySync m_displaySync = qwerl::DisplaySync::SYNC_DONE;
    // A computed root or reciprocal stands as the second operand: the next digit replaces it.
    bool m_secondIsComputed = false;
    std::array<bool, 5> m_highlighted{};
    bool m_memoryVisible = false;
    int m_numberFormatMode = 0;
    int m_tapeCharsAcross = DefaultTapeCharsAcross;
    const NumberPattern* m_scientificPattern = nullptr; // the scientific form for m_tapeCharsAcross

    // The caption is formatted only when someone reads it (a tape line, the window), so a long
    // paste of digits does not format every intermediate entry. Value and the sign of the entry
    // at the moment of the refresh are kept until then.
    mutable std::string m_caption;
    mutable bool m_captionPending = false;
    double m_captionValue = 0;
    bool m_captionNegativeEntry = false;

    // A paste prints rows of numbers unformatted: most of a long paste's rows are dropped at the
    // tape's length before anyone sees them. The rows still on the tape get their text before
    // paste() returns. The format cannot change during a paste.
    struct DeferredRow {
        std::uint64_t appended; // the row's place in the count of rows ever appended
        double value;
        bool negativeEntry;
    };
    bool onTape(const DeferredRow& row) const;
    bool m_deferRows = false;
    std::deque<DeferredRow> m_deferredRows;

    // The state a record saves: the calculator's, with what is spelt out on demand, and the run
    // of number keys under way.
    struct Saved {
        TapeCalculatorState calc;
        bool entryPending;
        double entryValue;
        bool captionPending;
        double captionValue;
        bool captionNegativeEntry;
        bool runOpen;
        std::uint64_t runStart;
    };
    struct Settings {
        int numberFormatMode;
        int tapeCharsAcross;
        int tapeLength;
        bool operator==(const Settings&) const = default;
    };
    Saved save() const;
    void load(const Saved& saved);
    Settings settings() const;
    // Applies settings as the window changes them, the display shown in them.
    void applySettings(const Settings& settings);

    // Before a key that may start a run or print a row: where a replay can start.
    struct Checkpoint {
        std::uint64_t key;
        Saved state;
        Settings settings;
        std::int64_t tapeFirst;
        TapeCounters tapeCounters;
        std::string lastMark; // of the tape's last row
    };
    Checkpoint checkpoint(std::uint64_t key) const;
    struct EntryRow {
        std::int64_t row; // its place on the tape (PaperTape::firstPlace)
        std::uint64_t runStart;
        std::uint64_t printKey;
        bool corrected;
    };
    // The keys from firstKey on, the checkpoints among them and the entries they printed.
    // (The nested types have no member initializers: clang could not tell that a std::optional of
    // them can be made. Value-initialized, they start at zero.)
    struct Journal {
        std::uint64_t firstKey;
        std::deque<RecordedKey> keys;
        std::deque<Checkpoint> checkpoints;
        std::deque<EntryRow> entries;
    };
    Journal cutJournal(std::uint64_t from);
    void joinJournal(Journal tail);
    void trimJournal();
    const EntryRow* entryAt(int row) const;
    const Checkpoint* checkpointAt(std::uint64_t key) const;

    // What an undo (or redo) puts back, and what it takes away is put in its place.
    struct Step {
        Saved state;
        Settings settings;
        TapeStretch tape;
        std::optional<PaperTape> wholeTape; // New tape: the tape it replaced
        // The record from key journalFrom on as it was; none for a step that only added keys (made
        // only when needed: most steps are one key, and cheap).
        std::uint64_t journalFrom;
        std::optional<Journal> journal;
        bool paste;
    };
    Step& beginStep(bool wholeTape);
    void endStep(bool keep);
    void exchange(Step& step);
    // Exchanges the last step of `from` and moves it to `to`; false when there is none.
    bool exchangeLast(std::deque<Step>& from, std::deque<Step>& to);

    Journal m_journal{};
    bool m_runOpen = false;
    std::uint64_t m_runStart = 0;
    std::optional<std::int64_t> m_printedEntry; // the entry row the key being carried out printed
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    std::optional<Step> m_step;      // the step under way
    bool m_pasteMayContinue = false; // the last step is a paste that its next slice joins
};

} // namespace qwerl
