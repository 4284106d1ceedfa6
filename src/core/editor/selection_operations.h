// The little language of the "Operations on selection" dialog: an operation text such as
// "+1&~0x400" (add 1, then AND with the complement of 0x400) rewrites values for which a
// condition text such as ">=10 and <=13" holds. Both texts are read completely before any value
// is touched, so a text with a fault changes nothing.
//
// Values are 32-bit words; arithmetic wraps at 2^32, division and remainder are unsigned, and a
// division or remainder by 0 leaves the value as it was.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// One operation: its operator character ("|", "&", "+", "-", "*", "/", "%", "^", "=") and its
// operand (already complemented when the text wrote "~").
struct SelectionOperation {
    char op = '+';
    uint32_t operand = 0;
    bool operator==(const SelectionOperation&) const = default;
};

enum class ConditionTestKind {
    Equal,
    NotEqual,
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
    AnyBit,
    NoBit
};

// One test of a condition; joinWithAnd tells how it is combined with the result of the tests
// before it (ignored for the first test).
struct ConditionTest {
    ConditionTestKind kind = ConditionTestKind::Equal;
    int32_t operand = 0;
    bool joinWithAnd = true;
    bool operator==(const ConditionTest&) const = default;
};

enum class OperationsFault { None, UnknownOperator, UnknownTest, UnknownLinker };

// At most this many operations and tests are read; the rest of a longer text is ignored.
constexpr size_t kMaxSelectionOperations = 10;
constexpr size_t kMaxConditionTests = 10;
// The dialog's texts hold at most this many characters.
constexpr size_t kMaxOperationsText = 999;

OperationsFault ParseOperationText(std::string_view text, std::vector<SelectionOperation>& out);
// An empty text gives no tests, which holds for every value.
OperationsFault ParseConditionText(std::string_view text, std::vector<ConditionTest>& out);

// Tests combined strictly from left to right, without precedence.
bool ConditionHolds(const std::vector<ConditionTest>& tests, uint32_t value);
uint32_t ApplyOperations(const std::vector<SelectionOperation>& operations, uint32_t value);

// Shows the dialog's message box for a fault (nothing for OperationsFault::None).
void ShowOperationsFault(OperationsFault fault);

// A rectangle of 32-bit values with a row stride (a clipboard slot).
struct ValueBlock {
    uint32_t* values = nullptr;
    int32_t width = 0, height = 0, stride = 0;
};

// Whether a brush value is transparent: never written by a paste, never changed by an operation.
bool IsTransparentValue(uint32_t value, uint32_t invisibleBlock, bool zeroMask);

// Applies the operations to every value of the block that is not transparent and for which the
// condition holds.
void RewriteValueBlock(const ValueBlock& block, const std::vector<ConditionTest>& tests,
                       const std::vector<SelectionOperation>& operations, uint32_t invisibleBlock,
                       bool zeroMask);
