// The tape engine's record: the keys behind the rows on the tape with the state before them, the
// corrections replayed from it, the undo and redo steps, and snapshots of the whole calculator.
#include "tape/tapeengine.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qwerl {

using enum CalcState;
using enum TapeKey;

namespace {

// How a key takes part in the number of an entry: the keys that type or replace it, the keys that
// only use it (the memory keys, paper advance), and every other key, which ends it.
enum class KeyRole { NUMBER, ASIDE, END };

KeyRole RoleOf(TapeKey key)
{
    switch (key) {
    case BTN_POINT:
    case BTN_BACKSPACE:
    case BTN_SIGN:
    case BTN_CLEARENTRY:
    case BTN_MRECALL: return KeyRole::NUMBER;
    case BTN_MPLUS:
    case BTN_MSTORE:
    case BTN_MCLEAR:
    case BTN_ADVANCE: return KeyRole::ASIDE;
    // A key not named above whose index is above 9 ends the number, so a new key that should leave
    // the run open must be listed here.
    default: return KeyIndex(key) <= 9 ? KeyRole::NUMBER : KeyRole::END;
    }
}

// The text a correction types: spaces around and commas dropped.
std::string Cleaned(std::string_view text)
{
    // Commas go first, so a blank uncovered by one is still trimmed: " -1,234.5 " becomes
    // "-1234.5". Blanks inside the number stay, and EntryTextProblem refuses them.
    std::string cleaned;
    for (const char c : text)
        if (c != ',')
            cleaned += c;
    const std::size_t first = cleaned.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return cleaned.substr(first, cleaned.find_last_not_of(' ') - first + 1);
}

} // namespace

std::optional<std::string> TapeEngine::EntryTextProblem(std::string_view text)
{
    const std::string cleaned = Cleaned(text);
    if (cleaned.size() > EntryLimit)
        return "A number can have at most " + std::to_string(EntryLimit) + " characters.";
    int digits = 0;
    int points = 0;
    for (std::size_t i = 0; i < cleaned.size(); ++i) {
        const char c = cleaned[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (c != '-' || i != 0)
            return "Only digits, one decimal point and a leading minus sign can be typed.";
    }
    if (points > 1)
        return "A number has only one decimal point.";
    // Catches "-", "." and the empty text, so CorrectEntry can count on a first character in any
    // text accepted here.
    if (digits == 0)
        return "Type a number: at least one digit.";
    return std::nullopt;
}

// The values are matched to the fields of Saved by position, so their order must follow its
// declaration, and a new field belongs here and in load alike. Tape, record and settings are not
// part of it.
TapeEngine::Saved TapeEngine::save() const
{
    return {{m_currentValue, m_accumulator, m_memoryValue, m_entryText, m_caption, m_calcState,
             m_pendingOp, m_displaySync, m_secondIsComputed, m_highlighted, m_memoryVisible},
            m_entryPending,
            m_entryValue,
            m_captionPending,
            m_captionValue,
            m_captionNegativeEntry,
            m_runOpen,
            m_runStart};
}

void TapeEngine::load(const Saved& saved)
{
    const TapeCalculatorState& calc = saved.calc;
    m_currentValue = calc.currentValue;
    m_accumulator = calc.accumulator;
    m_memoryValue = calc.memoryValue;
    m_entryText = calc.entryText;
    m_caption = calc.caption;
    m_calcState = calc.calcState;
    m_pendingOp = calc.pendingOp;
    m_displaySync = calc.displaySync;
    m_secondIsComputed = calc.secondIsComputed;
    m_highlighted = calc.highlighted;
    m_memoryVisible = calc.memoryVisible;
    m_entryPending = saved.entryPending;
    m_entryValue = saved.entryValue;
    m_captionPending = saved.captionPending;
    m_captionValue = saved.captionValue;
    m_captionNegativeEntry = saved.captionNegativeEntry;
    m_runOpen = saved.runOpen;
    m_runStart = saved.runStart;
}

TapeEngine::Settings TapeEngine::settings() const
{
    return {m_numberFormatMode, m_tapeCharsAcross, m_tape.TapeLength()};
}

void TapeEngine::applySettings(const Settings& settings)
{
    if (settings.numberFormatMode != m_numberFormatMode
        || settings.tapeCharsAcross != m_tapeCharsAcross) {
        // Rows waiting for their text get it in the format they were printed in.
        fillDeferredRows();
        SetNumberFormatMode(settings.numberFormatMode);
        SetTapeCharsAcross(settings.tapeCharsAcross);
        reformatDisplay();
    }
    // Set on the tape itself and not through the engine's SetTapeLength, which would clear the
    // redo steps and perhaps the undo steps during a replay.
    if (settings.tapeLength != m_tape.TapeLength())
        m_tape.SetTapeLength(settings.tapeLength);
}

TapeEngine::Checkpoint TapeEngine::checkpoint(std::uint64_t key) const
{
    return {key,
            save(),
            settings(),
            m_tape.firstPlace(),
            m_tape.counters(),
            m_tape.rowCount() > 0 ? m_tape.row(m_tape.rowCount() - 1).markCell : std::string()};
}

bool TapeEngine::RunKey(RecordedKey key)
{
    const std::uint64_t index = keysCarriedOut();
    const KeyRole role = RoleOf(key.key);
    // A replay starts where a number starts, or at a key that may print one the calculator
    // computed; the settings of the moment are taken up again at every key but a number's.
    if (role != KeyRole::NUMBER || !m_runOpen)
        m_journal.checkpoints.push_back(checkpoint(index));
    if (role == KeyRole::NUMBER && !m_runOpen) {
        m_runOpen = true;
        m_runStart = index;
    }
    // Recorded before it runs and whatever comes of it, so refused keys are in the record too and
    // a replay meets them again.
    m_journal.keys.push_back(key);
    m_printedEntry.reset();
    const bool accepted = ProcessKeyInState(key.key);
    // With 1, 2, 5 as keys 10 to 12 and plus as key 13, the entry printed by plus gets run start
    // 10 and print key 13. A number printed with no run open starts at its own printing key. This
    // has to happen before the run is closed below.
    if (m_printedEntry)
        m_journal.entries.push_back(
            {*m_printedEntry, m_runOpen ? m_runStart : index, index, key.printsCorrected});
    if (role == KeyRole::END)
        m_runOpen = false;
    trimJournal();
    return accepted;
}

void TapeEngine::trimJournal()
{
    Journal& journal = m_journal;
    const std::int64_t top = m_tape.firstPlace();
    while (!journal.entries.empty() && journal.entries.front().row < top)
        journal.entries.pop_front();
    // If the oldest entry left began at key 40, keys and checkpoints below 40 go. With no entry
    // left the open run sets the limit, and without one nothing recorded so far is needed.
    const std::uint64_t needed = !journal.entries.empty() ? journal.entries.front().runStart
                                 : m_runOpen              ? m_runStart
                                                          : keysCarriedOut();
    while (!journal.checkpoints.empty() && journal.checkpoints.front().key < needed)
        journal.checkpoints.pop_front();
    while (journal.firstKey < needed && !journal.keys.empty()) {
        journal.keys.pop_front();
        ++journal.firstKey;
    }
}

// Splits the record at a key number: earlier keys stay, that key and the later ones are returned.
// A number before the oldest kept key yields the whole record, one past the end an empty tail.
TapeEngine::Journal TapeEngine::cutJournal(std::uint64_t from)
{
    Journal tail{};
    from = std::clamp(from, m_journal.firstKey, keysCarriedOut());
    tail.firstKey = from;
    const auto keep = static_cast<std::ptrdiff_t>(from - m_journal.firstKey);
    tail.keys.assign(m_journal.keys.begin() + keep, m_journal.keys.end());
    m_journal.keys.erase(m_journal.keys.begin() + keep, m_journal.keys.end());
    const auto checkpoints =
        std::partition_point(m_journal.checkpoints.begin(), m_journal.checkpoints.end(),
                             [from](const Checkpoint& c) { return c.key < from; });
    tail.checkpoints.assign(std::make_move_iterator(checkpoints),
                            std::make_move_iterator(m_journal.checkpoints.end()));
    m_journal.checkpoints.erase(checkpoints, m_journal.checkpoints.end());
    // Split by the printing key, not by the run's start, so a number begun before the cut and
    // printed after it goes with the tail.
    const auto entries =
        std::partition_point(m_journal.entries.begin(), m_journal.entries.end(),
                             [from](const EntryRow& e) { return e.printKey < from; });
    tail.entries.assign(entries, m_journal.entries.end());
    m_journal.entries.erase(entries, m_journal.entries.end());
    return tail;
}

// Puts a tail back at the end of the record. It has to start at the next key number, as when a
// record ending with key 29 takes a tail whose firstKey is 30, because a key is found by its
// number minus firstKey.
void TapeEngine::joinJournal(Journal tail)
{
    // Where the record was trimmed past the tail's start, only the tail's own record remains.
    if (keysCarriedOut() != tail.firstKey || m_journal.keys.empty()) {
        m_journal = std::move(tail);
        return;
    }
    m_journal.keys.insert(m_journal.keys.end(), tail.keys.begin(), tail.keys.end());
    m_journal.checkpoints.insert(m_journal.checkpoints.end(),
                                 std::make_move_iterator(tail.checkpoints.begin()),
                                 std::make_move_iterator(tail.checkpoints.end()));
    m_journal.entries.insert(m_journal.entries.end(), tail.entries.begin(), tail.entries.end());
}

// The record knows a row by its place: with first place 100, row 5 is place 105. The pointer leads
// into the record and must not be used after the record changes.
const TapeEngine::EntryRow* TapeEngine::entryAt(int row) const
{
    if (row < 0 || row >= m_tape.rowCount())
        return nullptr;
    const std::int64_t place = m_tape.firstPlace() + row;
    const auto found = std::partition_point(m_journal.entries.begin(), m_journal.entries.end(),
                                            [place](const EntryRow& e) { return e.row < place; });
    return found != m_journal.entries.end() && found->row == place ? &*found : nullptr;
}

const TapeEngine::Checkpoint* TapeEngine::checkpointAt(std::uint64_t key) const
{
    const auto found =
        std::partition_point(m_journal.checkpoints.begin(), m_journal.checkpoints.end(),
                             [key](const Checkpoint& c) { return c.key < key; });
    return found != m_journal.checkpoints.end() && found->key == key ? &*found : nullptr;
}

bool TapeEngine::canCorrectEntry(int row) const
{
    const EntryRow* entry = entryAt(row);
    return entry && checkpointAt(entry->runStart) && entry->runStart >= m_journal.firstKey;
}

bool TapeEngine::isCorrected(int row) const
{
    const EntryRow* entry = entryAt(row);
    return entry && entry->corrected;
}

std::optional<TapeEngine::EntryKeys> TapeEngine::entryKeysOf(int row) const
{
    if (!canCorrectEntry(row))
        return std::nullopt;
    const EntryRow* entry = entryAt(row);
    return EntryKeys{entry->runStart, entry->printKey};
}

std::string TapeEngine::entryTextOf(int row) const
{
    if (row < 0 || row >= m_tape.rowCount())
        return {};
    // Turns the printed cell into text that can be typed back: "1,250." becomes "1250".
    std::string text = m_tape.row(row).numberCell;
    std::erase(text, ',');
    if (text.size() > 1 && text.back() == '.')
        text.pop_back();
    return text;
}

// Rewinds tape and state to just before the number's first key, then runs the new number and the
// recorded keys after it, so that later results follow from the correction. The whole replay
// becomes one undo step. False means nothing was changed.
bool TapeEngine::CorrectEntry(int row, std::string_view text)
{
    if (EntryTextProblem(text) || !canCorrectEntry(row))
        return false;
    // Copied, because cutJournal below takes the entry and its checkpoint out of the record.
    const EntryRow target = *entryAt(row);
    const Checkpoint base = *checkpointAt(target.runStart);
    const Settings current = settings();

    // The keys from the run on: the number typed anew, the run's other keys, then the rest.
    std::vector<RecordedKey> keys{{BTN_CLEARENTRY, false}};
    // "-12.5" becomes clear entry, 1, 2, point, 5, sign. The sign comes last, when there is a
    // number for it to act on.
    const std::string cleaned = Cleaned(text);
    for (const char c : cleaned) {
        if (c == '.')
            keys.push_back({BTN_POINT, false});
        else if (c != '-')
            keys.push_back({DigitKey(c - '0'), false});
    }
    if (cleaned.front() == '-')
        keys.push_back({BTN_SIGN, false});
    const auto keyAt = [this](std::uint64_t key) {
        return m_journal.keys[static_cast<std::size_t>(key - m_journal.firstKey)];
    };
    // The old number's digits, sign and recall are left out. Memory keys pressed during the run
    // are kept and now act on the corrected number.
    for (std::uint64_t key = target.runStart; key < target.printKey; ++key)
        if (RoleOf(keyAt(key).key) == KeyRole::ASIDE)
            keys.push_back(keyAt(key));
    const std::size_t printAt = keys.size();
    for (std::uint64_t key = target.printKey; key < keysCarriedOut(); ++key)
        keys.push_back(keyAt(key));
    keys[printAt].printsCorrected = true;

    Step& step = m_step.emplace();
    step.state = save();
    step.settings = current;
    // Back to the tape before the run, its last row's mark as it was then.
    step.tape.first = base.tapeFirst;
    step.tape.counters = base.tapeCounters;
    // The place just past the last row of that time. With 50 rows appended by then and first place
    // 10 now, the last row is place 49, found at row 39.
    const auto end = static_cast<std::int64_t>(base.tapeCounters.appended);
    step.tape.from = end;
    if (m_tape.firstPlace() < end && end - 1 - m_tape.firstPlace() < m_tape.rowCount()) {
        step.tape.from = end - 1;
        TapeRow last = m_tape.row(static_cast<int>(end - 1 - m_tape.firstPlace()));
        last.markCell = base.lastMark;
        step.tape.tail.push_back(std::move(last));
    }
    m_tape.Exchange(step.tape);
    step.journalFrom = target.runStart;
    step.journal = cutJournal(target.runStart);
    // The replay may push rows off the top; they are gathered in the step so that undo can bring
    // them back.
    m_tape.CollectDropped(&step.tape.head, step.tape.from);
    // The settings of the moment, then its state: switching settings formats the display.
    applySettings(base.settings);
    load(base.state);
    // Rows printed from here on wait for their text until fillDeferredRows, which applySettings
    // also calls before it changes the format.
    m_deferRows = true;
    const std::deque<Checkpoint>& before = step.journal->checkpoints;
    std::size_t next = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The settings changed between keys where they changed the first time.
        if (i >= printAt) {
            // If the printing key was number 40 and sits at position 6, position 8 was key 42.
            const std::uint64_t was = target.printKey + (i - printAt);
            while (next < before.size() && before[next].key < was)
                ++next;
            if (next < before.size() && before[next].key == was)
                applySettings(before[next].settings);
        }
        static_cast<void>(RunKey(keys[i]));
    }
    // Comes before the last fill, so that rows still waiting get their text in the format of their
    // own moment and not in today's.
    applySettings(current);
    m_deferRows = false;
    fillDeferredRows();
    endStep(true);
    return true;
}

// Opens a step that endStep has to close. For a whole-tape step the rows are copied and the record
// is moved out; the new record starts at the same key number, so the counting runs on.
TapeEngine::Step& TapeEngine::beginStep(bool wholeTape)
{
    m_pasteMayContinue = false;
    Step& step = m_step.emplace();
    step.state = save();
    step.settings = settings();
    step.journalFrom = keysCarriedOut();
    if (wholeTape) {
        step.wholeTape = m_tape;
        step.journal = std::move(m_journal);
        m_journal = Journal{};
        m_journal.firstKey = step.journalFrom;
        return step;
    }
    // A step prints at the bottom and may rewrite the last row's mark; the rows it drops from the
    // top are collected.
    const std::int64_t end = m_tape.firstPlace() + m_tape.rowCount();
    // With rows at places 10 to 19 the end is 20, the cut is at 19 and the tail holds a copy of
    // row 19.
    step.tape.first = m_tape.firstPlace();
    step.tape.from = end;
    step.tape.counters = m_tape.counters();
    if (m_tape.rowCount() > 0) {
        step.tape.from = end - 1;
        step.tape.tail.push_back(m_tape.row(m_tape.rowCount() - 1));
    }
    m_tape.CollectDropped(&step.tape.head, step.tape.from);
    return step;
}

void TapeEngine::endStep(bool keep)
{
    // Collecting stops first, since the tape was given a pointer into the step that is moved away
    // or destroyed below.
    m_tape.CollectDropped(nullptr, 0);
    if (keep) {
        m_undo.push_back(std::move(*m_step));
        if (m_undo.size() > UndoDepth)
            m_undo.pop_front();
        m_redo.clear();
    }
    m_step.reset();
}

// Swaps the step's contents with the present, so the same call undoes a step and, made again,
// redoes it. The settings are not turned back; the display is reformatted instead if format or
// width has changed since.
void TapeEngine::exchange(Step& step)
{
    const Saved now = save();
    const Settings current = settings();
    // A step from beginStep that is not for the whole tape holds no record yet. An empty one
    // stands for "no keys from here on" and is traded for the keys the step added.
    if (!step.journal)
        step.journal = Journal{step.journalFrom, {}, {}, {}};
    if (step.wholeTape) {
        m_tape.ExchangeRows(*step.wholeTape);
        std::swap(m_journal, *step.journal);
    } else {
        m_tape.Exchange(step.tape);
        // The cut comes first, because joinJournal appends a tail only where the record ends.
        Journal cut = cutJournal(step.journalFrom);
        joinJournal(std::move(*step.journal));
        *step.journal = std::move(cut);
    }
    load(step.state);
    step.state = now;
    // The display of the moment, in today's format and width.
    if (step.settings.numberFormatMode != current.numberFormatMode
        || step.settings.tapeCharsAcross != current.tapeCharsAcross)
        reformatDisplay();
    // The state now held by the step was displayed in today's settings, so the next exchange has
    // to compare with those.
    step.settings = current;
    m_pasteMayContinue = false;
}

bool TapeEngine::undo() { return exchangeLast(m_undo, m_redo); }

bool TapeEngine::redo() { return exchangeLast(m_redo, m_undo); }

bool TapeEngine::exchangeLast(std::deque<Step>& from, std::deque<Step>& to)
{
    if (from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    exchange(step);
    to.push_back(std::move(step));
    return true;
}

TapeOutcome TapeEngine::continuePaste(std::string_view text, PasteAddWhere where, int pasteAddWhat)
{
    if (!m_pasteMayContinue)
        return paste(text, where, pasteAddWhat);
    // The last step is taken back and reopened, so one undo removes both the earlier part of the
    // paste and this one. Its collecting of dropped rows was stopped by endStep and is started
    // again.
    m_step = std::move(m_undo.back());
    m_undo.pop_back();
    m_tape.CollectDropped(&m_step->tape.head, m_step->tape.from);
    const TapeOutcome outcome = typeText(text, where, pasteAddWhat);
    endStep(true);
    m_pasteMayContinue = true;
    return outcome;
}

void TapeEngine::SetTapeLength(int length)
{
    const std::uint64_t removed = m_tape.rowsRemovedFromTop();
    // Compared after clamping, so a request that ends at the present length keeps the redo steps.
    if (PaperTape::ClampTapeLength(length) != m_tape.TapeLength())
        m_redo.clear();
    m_tape.SetTapeLength(length);
    // Rows dropped outside a step cannot come back.
    if (m_tape.rowsRemovedFromTop() != removed) {
        m_undo.clear();
        trimJournal();
    }
}

// Key numbers go on from the present count instead of starting at zero. Rows already on the tape
// have no entries in the new record and so cannot be corrected.
void TapeEngine::startRecordAfresh()
{
    m_journal = Journal{.firstKey = keysCarriedOut(), .keys = {}, .checkpoints = {}, .entries = {}};
    m_runOpen = false;
    m_undo.clear();
    m_redo.clear();
    m_pasteMayContinue = false;
}

TapeSnapshot TapeEngine::snapshot() const
{
    TapeSnapshot snapshot;
    snapshot.state = save().calc;
    // A snapshot carries the calculator's part of Saved without the pending flags and values
    // beside it, so both texts are asked for here instead of copied from the fields.
    snapshot.state.entryText = EntryText();
    snapshot.state.caption = displayCaption();
    for (int row = 0; row < m_tape.rowCount(); ++row)
        snapshot.rows.push_back(m_tape.row(row));
    return snapshot;
}

void TapeEngine::restore(const TapeSnapshot& snapshot)
{
    // Starting from an empty Saved leaves no entry or caption pending and no run open.
    Saved saved{};
    saved.calc = snapshot.state;
    load(saved);
    m_deferredRows.clear();
    m_tape.ReplaceRows(snapshot.rows);
    startRecordAfresh();
}

} // namespace qwerl
