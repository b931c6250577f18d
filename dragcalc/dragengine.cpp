#include "dragcalc/dragengine.h"

#include "common/decimalround.h"
#include "common/numbertext.h"

#include <cmath>
#include <optional>

namespace qwerl {

namespace {

// The sum and the functions "sq" and "int" read a text as its leading number, the way a user
// would read a pasted " 1 2.5D1 apples": blanks anywhere, "+" or "-", "E" or "D" exponents.
constexpr NumberReading LeadingReading{
    .skipLeadingBlanks = false, .ignoreWhitespace = true, .allowPlus = true, .allowDExponent = true};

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

// Functions write a non-negative result with a leading blank, where a sign would stand.
std::string FunctionText(double value)
{
    std::string text = GeneralText(value);
    return value < 0 ? text : " " + text;
}

} // namespace

std::string_view EntryStateText(DragEngine::Entry entry)
{
    switch (entry) {
    case DragEngine::Entry::NONE:
        return "NONE";
    case DragEngine::Entry::NUMS:
        return "NUMS";
    case DragEngine::Entry::NEG:
        return "NEG";
    case DragEngine::Entry::CE:
        return "CE";
    case DragEngine::Entry::OPS:
        return "OPS";
    }
    return "NONE";
}

DragEngine::DragEngine(DragClipboard& clipboard, DragMessageSink& messages, DragInputPrompt& prompt)
    : m_clipboard(clipboard), m_messages(messages), m_prompt(prompt)
{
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

void DragEngine::Refuse(const State& before)
{
    m_state = before;
    m_refused = true;
}

void DragEngine::PressDigit(int digit)
{
    m_refused = false;
    if (digit < 0 || digit > 9) {
        m_refused = true;
        return;
    }
    State& s = m_state;
    const char d = static_cast<char>('0' + digit);
    if (s.entryState != Entry::NUMS) {
        s.display = ".";
        s.pointEntered = false;
    }
    if (s.pointEntered) {
        s.display += d;
    } else if (const std::size_t point = s.display.find('.'); point != std::string::npos) {
        // Before the point the digit goes last; whatever followed the point was never typed.
        s.display = s.display.substr(0, point) + d + '.';
    }
    // Without a point (a function result, a dropped text) there is no place for the digit.
    if (s.entryState == Entry::NEG)
        s.display = "-" + s.display;
    s.entryState = Entry::NUMS;
}

void DragEngine::PressPoint()
{
    m_refused = false;
    State& s = m_state;
    if (s.entryState == Entry::NEG)
        s.display = "-0.";
    else if (s.entryState != Entry::NUMS)
        s.display = "0.";
    s.pointEntered = true;
    s.entryState = Entry::NUMS;
}

DragEngine::Outcome DragEngine::Compute()
{
    State& s = m_state;
    const std::string& op = s.pendingOperator;
    if (op == "=") {
        s.runningValue = s.secondOperand;
        return Outcome::Done;
    }
    if (op != "+" && op != "-" && op != "X" && op != "/")
        return Outcome::Done;

    const std::optional<double> a = op == "+" ? SumReading(s.runningValue) : WholeReading(s.runningValue);
    const std::optional<double> b = op == "+" ? SumReading(s.secondOperand) : WholeReading(s.secondOperand);
    if (!a || !b)
        return Outcome::Refused;
    double result = 0;
    if (op == "+") {
        // Rounded, so that cancellation leaves no binary residue: 0.3 - 0.1 - 0.2 is 0.
        result = RoundSum(*a + *b, *a, *b);
    } else if (op == "-") {
        result = RoundSum(*a - *b, *a, *b);
    } else if (op == "X") {
        result = *a * *b;
    } else {
        if (*b == 0)
            return Outcome::DivideByZero;
        result = *a / *b;
    }
    if (!std::isfinite(result))
        return Outcome::Refused;
    s.runningValue = result;
    return Outcome::Done;
}

void DragEngine::PressOperator(std::string_view op)
{
    m_refused = false;
    if (op != "/" && op != "+" && op != "X" && op != "-" && op != "=") {
        m_refused = true;
        return;
    }
    const State before = m_state;
    State& s = m_state;

    // A sign minus typed after an operator still waits for its number: another "-" has nothing to
    // add, and any other operator takes the sign back and replaces the pending operator, as a second
    // operator in a row does. The lone "-" is never taken as an operand.
    if (s.entryState == Entry::NEG && s.operandCount == 1) {
        if (op == "-")
            return;
        s.display = ResultText(s.runningValue);
        if (s.traceOn)
            AddTrace(s.display, op);
        s.entryState = Entry::OPS;
        s.pendingOperator = op;
        return;
    }

    s.displaySnapshot = s.display;
    if (s.entryState == Entry::NUMS)
        ++s.operandCount;

    switch (s.operandCount) {
    case 0:
        // A minus before any number is the sign of the number that follows.
        if (op == "-" && s.entryState != Entry::NEG) {
            s.display = "-" + s.display;
            s.entryState = Entry::NEG;
        }
        if (s.traceOn)
            AddTrace(op, s.display);
        break;
    case 1:
        s.runningValue = s.display;
        if (op == "-" && s.entryState != Entry::NUMS && s.pendingOperator != "=") {
            s.display = "-";
            s.entryState = Entry::NEG;
        }
        if (s.traceOn)
            AddTrace(s.display, op);
        break;
    default: {
        s.secondOperand = s.displaySnapshot;
        const Outcome outcome = Compute();
        if (outcome == Outcome::Refused) {
            Refuse(before);
            return;
        }
        if (outcome == Outcome::DivideByZero)
            m_messages.ShowExclamation(std::string(AppTitle), std::string(DivideByZeroMessage));
        if (s.traceOn)
            s.trace.push_back(s.display);
        s.display = ResultText(s.runningValue);
        if (s.traceOn)
            AddTrace(op, s.display);
        s.operandCount = 1;
        break;
    }
    }

    if (s.entryState != Entry::NEG) {
        s.entryState = Entry::OPS;
        s.pendingOperator = op;
    }
}

void DragEngine::ClearAll()
{
    m_refused = false;
    State& s = m_state;
    s.display = "0.";
    s.runningValue = 0.0;
    s.secondOperand = 0.0;
    s.pointEntered = false;
    s.operandCount = 0;
    s.entryState = Entry::NONE;
    s.pendingOperator = " ";
    if (s.traceOn)
        AddTrace(ClearAllTrace, s.display);
}

void DragEngine::ClearEntry()
{
    m_refused = false;
    m_state.display = "0.";
    m_state.pointEntered = false;
    m_state.entryState = Entry::CE;
}

void DragEngine::SquareDisplay()
{
    m_refused = false;
    const std::optional<double> x = Finite(LeadingNumber(m_state.display, LeadingReading));
    if (!x || !std::isfinite(*x * *x)) {
        m_refused = true;
        return;
    }
    m_state.display = FunctionText(*x * *x);
}

void DragEngine::SquareRootDisplay()
{
    m_refused = false;
    const std::optional<double> x = WholeReading(m_state.display);
    if (!x || *x < 0) {
        m_refused = true;
        return;
    }
    m_state.display = FunctionText(std::sqrt(*x));
}

void DragEngine::AbsDisplay()
{
    m_refused = false;
    const std::optional<double> x = WholeReading(m_state.display);
    if (!x) {
        m_refused = true;
        return;
    }
    m_state.display = FunctionText(std::fabs(*x));
}

void DragEngine::IntDisplay()
{
    m_refused = false;
    const std::optional<double> x = Finite(LeadingNumber(m_state.display, LeadingReading));
    if (!x) {
        m_refused = true;
        return;
    }
    m_state.display = FunctionText(std::floor(*x));
}

void DragEngine::ToggleTrace()
{
    m_refused = false;
    m_state.traceOn = !m_state.traceOn;
    if (m_state.traceOn) {
        m_state.trace.clear();
        m_state.traceSelection = -1;
    }
}

void DragEngine::AddNote()
{
    m_refused = false;
    m_state.trace.push_back(m_prompt.AskText(std::string(AppTitle), std::string(NotePrompt)));
}

void DragEngine::CopyDisplay()
{
    m_refused = false;
    if (!m_state.display.empty())
        m_clipboard.SetText(m_state.display);
}

void DragEngine::PasteDisplay()
{
    m_refused = false;
    m_state.display = m_clipboard.Text();
}

void DragEngine::DeleteMemoryEntry()
{
    m_refused = false;
    State& s = m_state;
    if (s.memorySelection >= 0 && s.memorySelection < static_cast<int>(s.memory.size()))
        s.memory.erase(s.memory.begin() + s.memorySelection);
    // Removing the selected entry leaves none selected; the first one takes its place.
    s.memorySelection = s.memory.empty() ? -1 : 0;
}

void DragEngine::DropOnDisplay(const std::string& value)
{
    m_refused = false;
    m_state.display = value;
    m_state.entryState = Entry::NUMS;
}

void DragEngine::DropOnMemory(const std::string& value)
{
    m_refused = false;
    m_state.memory.push_back(value);
    if (m_state.memorySelection < 0)
        m_state.memorySelection = 0;
}

void DragEngine::SelectMemoryEntry(int index)
{
    m_refused = false;
    const int size = static_cast<int>(m_state.memory.size());
    m_state.memorySelection = index >= 0 && index < size ? index : -1;
}

void DragEngine::SelectTraceEntry(int index)
{
    m_refused = false;
    const int size = static_cast<int>(m_state.trace.size());
    m_state.traceSelection = index >= 0 && index < size ? index : -1;
}

} // namespace qwerl
