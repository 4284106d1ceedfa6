/*
 * Parses the two small texts of the selection dialog into lists of operations and tests, then uses
 * those lists to rewrite 32-bit values in place. Parsing and applying are separate steps: both
 * parsers empty their output list first and empty it again on a fault, so a caller that stops at
 * the returned fault has no half-read list to apply. RewriteValueBlock joins the rest: it passes
 * over transparent values, asks ConditionHolds about the others, and sends those that pass through
 * ApplyOperations. No state is kept between calls.
 */
#include "editor/selection_operations.h"

#include <string>

#include "base/host.h"
#include "base/text_values.h"

namespace {
// These nine characters must match the cases of ApplyOperation: one accepted here without a case
// there would parse without a fault but leave values unchanged.
bool IsOperator(char c) {
    return std::string_view("|&+-*/%^=").find(c) != std::string_view::npos;
}

// After a number the text is passed over as the number was written: a leading "0x" or "0b",
// then lower-case hexadecimal digits, then decimal digits. So "0x1F" stops before the "F", which
// then starts the next operation.
size_t SkipWrittenNumber(const std::string& text, size_t position) {
    // Position may equal the text's length, where compare sees an empty remainder and finds no
    // prefix; a larger position would make it throw.
    if (text.compare(position, 2, "0x") == 0 || text.compare(position, 2, "0b") == 0) {
        position += 2;
    }
    auto lowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    while (position < text.size() && lowerHex(text[position])) {
        ++position;
    }
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        ++position;
    }
    return position;
}

// The copy has two uses: it cuts the text to the limit, and it gives the parsers a null-terminated
// string whose tail can be handed to ParseValue as a C string.
std::string Bounded(std::string_view text) {
    return std::string(text.substr(0, kMaxOperationsText));
}

// The test that starts at position; position moves past its operator characters.
bool ReadTestKind(const std::string& text, size_t& position, ConditionTestKind& kind) {
    char c = text[position];
    // A following "=" is consumed with whichever test character comes first, so "=5" and "==5"
    // read alike, as do "!5" and "!=5". Only for ">" and "<" does it also change the kind.
    bool withEqual = position + 1 < text.size() && text[position + 1] == '=';
    switch (c) {
        case '=':
            kind = ConditionTestKind::Equal;
            break;
        case '!':
            kind = ConditionTestKind::NotEqual;
            break;
        case '>':
            kind = withEqual ? ConditionTestKind::GreaterOrEqual : ConditionTestKind::Greater;
            break;
        case '<':
            kind = withEqual ? ConditionTestKind::LessOrEqual : ConditionTestKind::Less;
            break;
        case '&':
            kind = ConditionTestKind::AnyBit;
            break;
        case '~':
            kind = ConditionTestKind::NoBit;
            break;
        default:
            return false;
    }
    position += withEqual ? 2 : 1;
    return true;
}

// The linker word after the blanks that follow a test; false for any other word.
bool ReadLinker(const std::string& text, size_t& position, bool& joinWithAnd) {
    // The blank belongs to each word, so "and >5" matches but "and>5" does not.
    static const struct {
        const char* word;
        bool joinWithAnd;
    } kLinkers[] = {{"et ", true}, {"and ", true}, {"ou ", false}, {"or ", false}};
    for (const auto& linker : kLinkers) {
        std::string_view word(linker.word);
        if (text.compare(position, word.size(), word) == 0) {
            position += word.size();
            joinWithAnd = linker.joinWithAnd;
            return true;
        }
    }
    return false;
}

size_t SkipBlanksAt(const std::string& text, size_t position) {
    while (position < text.size() && IsBlank(text[position])) {
        ++position;
    }
    return position;
}

// Order and equality compare as signed numbers while the bit tests use the raw bits. The value
// 0xFFFFFFFF therefore counts as -1: it holds for "<0" and fails ">10", yet holds for "&1".
bool TestHolds(const ConditionTest& test, uint32_t value) {
    int32_t signedValue = static_cast<int32_t>(value);
    uint32_t bits = static_cast<uint32_t>(test.operand);
    switch (test.kind) {
        case ConditionTestKind::Equal:
            return signedValue == test.operand;
        case ConditionTestKind::NotEqual:
            return signedValue != test.operand;
        case ConditionTestKind::Greater:
            return signedValue > test.operand;
        case ConditionTestKind::GreaterOrEqual:
            return signedValue >= test.operand;
        case ConditionTestKind::Less:
            return signedValue < test.operand;
        case ConditionTestKind::LessOrEqual:
            return signedValue <= test.operand;
        case ConditionTestKind::AnyBit:
            return (value & bits) != 0;
        case ConditionTestKind::NoBit:
            return (value & bits) == 0;
    }
    return false;
}

// All arithmetic is on unsigned words, so 0 - 1 gives 0xFFFFFFFF. The "=" operator drops whatever
// the earlier operations produced.
uint32_t ApplyOperation(const SelectionOperation& operation, uint32_t value) {
    uint32_t n = operation.operand;
    switch (operation.op) {
        case '|':
            return value | n;
        case '&':
            return value & n;
        case '+':
            return value + n;
        case '-':
            return value - n;
        case '*':
            return value * n;
        case '/':
            return n == 0 ? value : value / n;
        case '%':
            return n == 0 ? value : value % n;
        case '^':
            return value ^ n;
        case '=':
            return n;
    }
    return value;
}
}  // namespace

OperationsFault ParseOperationText(std::string_view source, std::vector<SelectionOperation>& out) {
    out.clear();
    std::string text = Bounded(source);
    size_t position = 0;
    // One operation is read per turn. For "+1&~0x400" the first turn stores + with 1 and stops at
    // "&"; the second sees "~" and stores & with 0xFFFFFBFF. Reaching the limit ends the loop
    // without a fault.
    while (position < text.size() && out.size() < kMaxSelectionOperations) {
        SelectionOperation operation;
        operation.op = text[position++];
        // Blanks between operations are not skipped, so "+1 &2" ends here at the blank and the +1
        // already read is dropped too.
        if (!IsOperator(operation.op)) {
            out.clear();
            return OperationsFault::UnknownOperator;
        }
        bool complement = position < text.size() && text[position] == '~';
        if (complement) {
            ++position;
        }
        uint32_t number = static_cast<uint32_t>(ParseValue(text.c_str() + position));
        operation.operand = complement ? ~number : number;
        out.push_back(operation);
        // ParseValue does not report where the number ended, so the end is found separately; what
        // stands there must be the next operator.
        position = SkipWrittenNumber(text, position);
    }
    return OperationsFault::None;
}

OperationsFault ParseConditionText(std::string_view source, std::vector<ConditionTest>& out) {
    out.clear();
    std::string text = Bounded(source);
    size_t position = 0;
    bool joinWithAnd = true;
    // Only a text of no characters gives an empty list. A text of blanks alone enters the loop and
    // fails as an unknown test.
    while (!text.empty() && out.size() < kMaxConditionTests) {
        ConditionTest test;
        test.joinWithAnd = joinWithAnd;
        // The position check catches a linker with nothing behind it, such as ">1 and ", before
        // ReadTestKind would index past the last character.
        if (position >= text.size() || !ReadTestKind(text, position, test.kind)) {
            out.clear();
            return OperationsFault::UnknownTest;
        }
        test.operand = ParseValue(text.c_str() + position);
        out.push_back(test);
        // The operand's field runs to the next blank, whatever characters it holds, so a second
        // test is only recognised after a blank and a linker.
        while (position < text.size() && !IsBlank(text[position])) {
            ++position;
        }
        position = SkipBlanksAt(text, position);
        if (position >= text.size()) {
            break;
        }
        // The linker read here is kept for the next turn and stored in the test after it. In ">=10
        // and <=13" the "and" therefore ends up in the "<=13" test.
        if (!ReadLinker(text, position, joinWithAnd)) {
            out.clear();
            return OperationsFault::UnknownLinker;
        }
        position = SkipBlanksAt(text, position);
    }
    return OperationsFault::None;
}

bool ConditionHolds(const std::vector<ConditionTest>& tests, uint32_t value) {
    if (tests.empty()) {
        return true;
    }
    // The first test's joinWithAnd is not looked at. For "=1 or =2 and >5" and the value 1, the
    // result goes true, then true, then false, because the last "and" applies to everything before
    // it.
    bool result = TestHolds(tests.front(), value);
    for (size_t i = 1; i < tests.size(); ++i) {
        bool holds = TestHolds(tests[i], value);
        result = tests[i].joinWithAnd ? (result && holds) : (result || holds);
    }
    return result;
}

// Order matters, since each operation works on the previous result: "+1&~0x400" turns 0x3FF into
// 0x400 and then into 0.
uint32_t ApplyOperations(const std::vector<SelectionOperation>& operations, uint32_t value) {
    for (const SelectionOperation& operation : operations) {
        value = ApplyOperation(operation, value);
    }
    return value;
}

// A parser's result can be passed straight in, because None returns without showing a box.
void ShowOperationsFault(OperationsFault fault) {
    switch (fault) {
        case OperationsFault::None:
            return;
        case OperationsFault::UnknownOperator:
            ShowMessageBox("Error during operation execution",
                           "Unknown operator.\nValid operators: |, &, +, -, *, /, %, ^, =.\n"
                           "Example: +10",
                           MsgButtons::Ok, MsgIcon::Error);
            return;
        case OperationsFault::UnknownTest:
            ShowMessageBox("Error during condition execution",
                           "Unknown test to do.\nValid tests: =, <, <=, >=, >, !=\nExample: >10",
                           MsgButtons::Ok, MsgIcon::Error);
            return;
        case OperationsFault::UnknownLinker:
            ShowMessageBox("Error during condition execution",
                           "Unknown test linker.\nValid links: and, or.\nExample: >=10 and <=13",
                           MsgButtons::Ok, MsgIcon::Error);
            return;
    }
}

bool IsTransparentValue(uint32_t value, uint32_t invisibleBlock, bool zeroMask) {
    return value == invisibleBlock || (zeroMask && value == 0);
}

void RewriteValueBlock(const ValueBlock& block, const std::vector<ConditionTest>& tests,
                       const std::vector<SelectionOperation>& operations, uint32_t invisibleBlock,
                       bool zeroMask) {
    for (int32_t y = 0; y < block.height; ++y) {
        // Rows are stepped by stride, not width, so cells to the right of a narrower block stay
        // untouched. The factors are widened before multiplying so that the product is not limited
        // to 32 bits.
        uint32_t* row = block.values + static_cast<size_t>(y) * static_cast<size_t>(block.stride);
        for (int32_t x = 0; x < block.width; ++x) {
            // Transparency is tested first, so an invisible value stays as it is even under an
            // empty condition, which holds for everything. Condition and operations both start
            // from the cell's old value, and no cell depends on another.
            if (!IsTransparentValue(row[x], invisibleBlock, zeroMask) &&
                ConditionHolds(tests, row[x])) {
                row[x] = ApplyOperations(operations, row[x]);
            }
        }
    }
}
