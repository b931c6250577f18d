#include "dragcalc/dragengine.h"

#include "common/decimalround.h"
#include "common/numbertext.h"

#include <cmath>
#include <optional>

namespace qwerl {

namespace {

// The sum and the functions "sq" and "int" read a text as its leading number, the way a user
// would read a pasted " 1 2.5D1 apples": blanks anywhere, "+" or "-", "E" or "D" exponents.
constexpr NumberReading LeadingReading{.skipLeadingBlanks = false,
                                       .ignoreWhitespace = true,
                                       .allowPlus = true,
                                       .allowDExponent = true};

std::optional<double> Finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Leading-number reading of an operand of "+": a computed number is carried as its result text,
// so at most 15 significant digits travel on.
std::optional<double> SumReading(const DragValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return Finite(LeadingNumber(*text, LeadingReading));
    if (const auto* number = std::get_if<double>(&value))
        return Finite(LeadingNumber(GeneralText(*number), LeadingReading));
    return 0.0;
}

// Whole-text reading of an operand of "-", "X" and "/": a text that is not a number has no value.
std::optional<double> WholeReading(const DragValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        const std::optional<double> number = WholeTextNumber(*text);
        return number ? Finite(*number) : std::nullopt;
    }
    if (const auto* number = std::get_if<double>(&value))
        return Finite(*number);
    return 0.0;
}

std::string ResultText(const DragValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<double>(&value))
        return GeneralText(*number);
    return {};
}

// Characters of UTF-8 text: every byte but the continuation bytes starts one.
bool FitsLongestText(std::string_view text)
{
    if (text.size() <= DragEngine::LongestText)
        return true;
    std::size_t characters = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80
            && ++characters > DragEngine::LongestText)
            return false;
    }
    return true;
}

// Functions write a non-negative result with a leading blank, where a sign would stand.
std::string FunctionText(double value)
{
    std::string text = GeneralText(value);
    return value < 0 ? text : " " + text;
}

} // namespace

std::string_view EntryStateText(EntryState entry)
{
    switch (entry) {
    case EntryState::NONE: return "NONE";
    case EntryState::NUMS: return "NUMS";
    case EntryState::NEG: return "NEG";
    case EntryState::CE: return "CE";
    case EntryState::OPS: return "OPS";
    }
    return "NONE";
}

std::string_view OperatorCaption(DragOperator op)
{
    switch (op) {
    case DragOperator::OP_NONE: return " ";
    case DragOperator::OP_DIVIDE: return "/";
    case DragOperator::OP_ADD: return "+";
    case DragOperator::OP_MULTIPLY: return "X";
    case DragOperator::OP_SUBTRACT: return "-";
    case DragOperator::OP_EQUALS: return "=";
    }
    return " ";
}

std::optional<DragOperator> OperatorOfCaption(std::string_view caption)
{
    for (const DragOperator op :
         {DragOperator::OP_DIVIDE, DragOperator::OP_ADD, DragOperator::OP_MULTIPLY,
          DragOperator::OP_SUBTRACT, DragOperator::OP_EQUALS}) {
        if (caption == OperatorCaption(op))
            return op;
    }
    return std::nullopt;
}

std::string DragEngine::SelectedMemoryText() const
{
    const int i = m_state.memorySelection;
    if (i < 0 || i >= static_cast<int>(m_state.memory.size()))
        return {};
    return m_state.memory[static_cast<std::size_t>(i)];
}

void DragEngine::AddTrace(std::string_view first, std::string_view second)
{
    m_state.trace.emplace_back(first);
    m_state.trace.emplace_back(second);
    m_state.traceSelection = static_cast<int>(m_state.trace.size()) - 1;
}

DragOutcome DragEngine::PressDigit(int digit)
{
    if (digit < 0 || digit > 9)
        return DragOutcome::Beep();
    DragState& s = m_state;
    const char d = static_cast<char>('0' + digit);
    const bool newNumber = s.entryState != EntryState::NUMS;
    std::string display = newNumber ? std::string(".") : s.display;
    const bool pointEntered = !newNumber && s.pointEntered;
    if (pointEntered) {
        display += d;
    } else if (const std::size_t point = display.find('.'); point != std::string::npos) {
        // Before the point the digit goes last; whatever followed the point was never typed.
        display = display.substr(0, point) + d + '.';
    }
    // Without a point (a function result, a dropped text) there is no place for the digit.
    if (s.entryState == EntryState::NEG)
        display = "-" + display;
    if (!FitsLongestText(display))
        return DragOutcome::Beep();
    s.display = std::move(display);
    s.pointEntered = pointEntered;
    s.entryState = EntryState::NUMS;
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::PressPoint()
{
    DragState& s = m_state;
    if (s.entryState == EntryState::NEG)
        s.display = "-0.";
    else if (s.entryState != EntryState::NUMS)
        s.display = "0.";
    s.pointEntered = true;
    s.entryState = EntryState::NUMS;
    return DragOutcome::Nothing();
}

DragEngine::Computed DragEngine::Compute()
{
    DragState& s = m_state;
    const DragOperator op = s.pendingOperator;
    if (op == DragOperator::OP_EQUALS) {
        s.runningValue = s.secondOperand;
        return Computed::Done;
    }
    if (op == DragOperator::OP_NONE)
        return Computed::Done;

    const bool sum = op == DragOperator::OP_ADD;
    const std::optional<double> a = sum ? SumReading(s.runningValue) : WholeReading(s.runningValue);
    const std::optional<double> b =
        sum ? SumReading(s.secondOperand) : WholeReading(s.secondOperand);
    if (!a || !b)
        return Computed::Refused;
    double result = 0;
    switch (op) {
    case DragOperator::OP_ADD:
        // Rounded, so that cancellation leaves no binary residue: 0.3 - 0.1 - 0.2 is 0.
        result = RoundSum(*a + *b, *a, *b);
        break;
    case DragOperator::OP_SUBTRACT: result = RoundSum(*a - *b, *a, *b); break;
    case DragOperator::OP_MULTIPLY: result = *a * *b; break;
    default:
        if (*b == 0)
            return Computed::DivideByZero;
        result = *a / *b;
        break;
    }
    if (!std::isfinite(result))
        return Computed::Refused;
    s.runningValue = result;
    return Computed::Done;
}

DragOutcome DragEngine::PressOperator(DragOperator op)
{
    if (op == DragOperator::OP_NONE)
        return DragOutcome::Beep();
    DragState& s = m_state;
    // A refusal comes before the lists or the display change: only these are put back. (Copying
    // the whole state would copy the trace at every operator.)
    const std::string snapshotBefore = s.displaySnapshot;
    const int operandsBefore = s.operandCount;
    const DragValue secondBefore = s.secondOperand;
    const auto refuse = [&] {
        s.displaySnapshot = snapshotBefore;
        s.operandCount = operandsBefore;
        s.secondOperand = secondBefore;
        return DragOutcome::Beep();
    };
    const std::string_view caption = OperatorCaption(op);

    // A sign minus typed after an operator still waits for its number: another "-" has nothing to
    // add, and any other operator takes the sign back and replaces the pending operator, as a
    // second operator in a row does. The lone "-" is never taken as an operand.
    if (s.entryState == EntryState::NEG && s.operandCount == 1) {
        if (op == DragOperator::OP_SUBTRACT)
            return DragOutcome::Nothing();
        s.display = ResultText(s.runningValue);
        if (s.traceOn)
            AddTrace(s.display, caption);
        s.entryState = EntryState::OPS;
        s.pendingOperator = op;
        return DragOutcome::Nothing();
    }

    DragOutcome outcome = DragOutcome::Nothing();
    s.displaySnapshot = s.display;
    if (s.entryState == EntryState::NUMS)
        ++s.operandCount;

    switch (s.operandCount) {
    case 0:
        // A minus before any number is the sign of the number that follows.
        if (op == DragOperator::OP_SUBTRACT && s.entryState != EntryState::NEG) {
            if (!FitsLongestText("-" + s.display))
                return refuse();
            s.display = "-" + s.display;
            s.entryState = EntryState::NEG;
        }
        if (s.traceOn)
            AddTrace(caption, s.display);
        break;
    case 1:
        s.runningValue = s.display;
        if (op == DragOperator::OP_SUBTRACT && s.entryState != EntryState::NUMS
            && s.pendingOperator != DragOperator::OP_EQUALS) {
            s.display = "-";
            s.entryState = EntryState::NEG;
        }
        if (s.traceOn)
            AddTrace(s.display, caption);
        break;
    default: {
        s.secondOperand = s.displaySnapshot;
        const Computed computed = Compute();
        if (computed == Computed::Refused)
            return refuse();
        if (computed == Computed::DivideByZero)
            outcome =
                DragOutcome::Message(AppTitle, DivideByZeroMessage, DragMessageKind::Exclamation);
        if (s.traceOn)
            s.trace.push_back(s.display);
        s.display = ResultText(s.runningValue);
        if (s.traceOn)
            AddTrace(caption, s.display);
        s.operandCount = 1;
        break;
    }
    }

    if (s.entryState != EntryState::NEG) {
        s.entryState = EntryState::OPS;
        s.pendingOperator = op;
    }
    return outcome;
}

DragOutcome DragEngine::ClearAll()
{
    DragState& s = m_state;
    s.display = "0.";
    s.runningValue = 0.0;
    s.secondOperand = 0.0;
    s.pointEntered = false;
    s.operandCount = 0;
    s.entryState = EntryState::NONE;
    s.pendingOperator = DragOperator::OP_NONE;
    if (s.traceOn)
        AddTrace(ClearAllTrace, s.display);
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::ClearEntry()
{
    m_state.display = "0.";
    m_state.pointEntered = false;
    m_state.entryState = EntryState::CE;
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::SquareDisplay()
{
    const std::optional<double> x = Finite(LeadingNumber(m_state.display, LeadingReading));
    if (!x || !std::isfinite(*x * *x))
        return DragOutcome::Beep();
    m_state.display = FunctionText(*x * *x);
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::SquareRootDisplay()
{
    const std::optional<double> x = WholeReading(m_state.display);
    if (!x || *x < 0)
        return DragOutcome::Beep();
    m_state.display = FunctionText(std::sqrt(*x));
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::AbsDisplay()
{
    const std::optional<double> x = WholeReading(m_state.display);
    if (!x)
        return DragOutcome::Beep();
    m_state.display = FunctionText(std::fabs(*x));
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::IntDisplay()
{
    const std::optional<double> x = Finite(LeadingNumber(m_state.display, LeadingReading));
    if (!x)
        return DragOutcome::Beep();
    m_state.display = FunctionText(std::floor(*x));
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::ToggleTrace()
{
    m_state.traceOn = !m_state.traceOn;
    if (m_state.traceOn) {
        m_state.trace.clear();
        m_state.traceSelection = -1;
    }
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::AddNote(const std::string& note)
{
    if (!FitsLongestText(note))
        return DragOutcome::Beep();
    m_state.trace.push_back(note);
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::PasteDisplay(const std::string& text)
{
    if (!FitsLongestText(text))
        return DragOutcome::Beep();
    m_state.display = text;
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::DeleteMemoryEntry()
{
    DragState& s = m_state;
    if (s.memorySelection >= 0 && s.memorySelection < static_cast<int>(s.memory.size()))
        s.memory.erase(s.memory.begin() + s.memorySelection);
    // Removing the selected entry leaves none selected; the first one takes its place.
    s.memorySelection = s.memory.empty() ? -1 : 0;
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::DropOnDisplay(const std::string& value)
{
    if (!FitsLongestText(value))
        return DragOutcome::Beep();
    m_state.display = value;
    m_state.entryState = EntryState::NUMS;
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::DropOnMemory(const std::string& value)
{
    if (!FitsLongestText(value))
        return DragOutcome::Beep();
    m_state.memory.push_back(value);
    if (m_state.memorySelection < 0)
        m_state.memorySelection = 0;
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::SelectMemoryEntry(int index)
{
    const int size = static_cast<int>(m_state.memory.size());
    m_state.memorySelection = index >= 0 && index < size ? index : -1;
    return DragOutcome::Nothing();
}

DragOutcome DragEngine::SelectTraceEntry(int index)
{
    const int size = static_cast<int>(m_state.trace.size());
    m_state.traceSelection = index >= 0 && index < size ? index : -1;
    return DragOutcome::Nothing();
}

} // namespace qwerl
