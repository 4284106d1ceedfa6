/*
 * Checks the small text language used to rewrite selected values: a condition picks the values and
 * a chain of operations changes them. Both texts are parsed into lists first, and parsing reports
 * a fault code that ShowOperationsFault turns into a message box. The parsed lists are then
 * applied to single values or to a block inside a larger array. Both lists are worked through
 * strictly from left to right, with no operator precedence.
 */
#include "editor/selection_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_host.h"

namespace {
// The values from 0 to 20 for which the condition holds.
std::vector<uint32_t> Selected(const char* condition) {
    // Tries the parsed condition on each number from 0 to 20, so a case can list its full result
    // instead of single yes or no answers.
    std::vector<ConditionTest> tests;
    EXPECT_EQ(ParseConditionText(condition, tests), OperationsFault::None) << condition;
    std::vector<uint32_t> selected;
    for (uint32_t v = 0; v <= 20; ++v) {
        if (ConditionHolds(tests, v)) {
            selected.push_back(v);
        }
    }
    return selected;
}
}  // namespace

TEST(SelectionOperations, ConditionsSelectTheValuesTheirTestsName) {
    using V = std::vector<uint32_t>;
    // The "&" test holds when the value shares a bit with the number and "~" when it shares none:
    // &4 above 10 gives 12 to 15 and 20, and ~3 below 9 gives 0, 4 and 8. The linkers "et" and
    // "ou" work like "and" and "or".
    struct Case {
        const char* condition;
        V selected;
    } cases[] = {
        {">=10 and <=13", {10, 11, 12, 13}},
        {">=10 et <=13", {10, 11, 12, 13}},
        {"=5 or =7", {5, 7}},
        {"=5 ou =7", {5, 7}},
        {"==5", {5}},
        {">18", {19, 20}},
        {"<2", {0, 1}},
        {"<=1", {0, 1}},
        {"&4 and >10", {12, 13, 14, 15, 20}},
        {"~3 and <9", {0, 4, 8}},
        // Strictly left to right: (=1 or =2) and <2, not =1 or (=2 and <2).
        {"=1 or =2 and <2", {1}},
        {"=3 and =4 or =5", {5}},
        // "!" alone and "!=" both mean not equal; the text up to the next blank is passed over.
        {"!0 and !=1 and !2 and <4", {3}},
        {"=0x0c", {12}},
        {"=0b11", {3}},
        {"=7   or    =8   ", {7, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Selected(c.condition), c.selected) << c.condition;
    }
}

TEST(SelectionOperations, AnEmptyConditionHoldsForEveryValueAndComparisonsAreSigned) {
    std::vector<ConditionTest> tests;
    ASSERT_EQ(ParseConditionText("", tests), OperationsFault::None);
    EXPECT_TRUE(ConditionHolds(tests, 0));
    EXPECT_TRUE(ConditionHolds(tests, 0xFFFFFFFF));
    ASSERT_EQ(ParseConditionText(">0", tests), OperationsFault::None);
    EXPECT_FALSE(ConditionHolds(tests, 0xFFFFFFFF));  // -1
    EXPECT_TRUE(ConditionHolds(tests, 0x7FFFFFFF));
    ASSERT_EQ(ParseConditionText("&0x80000000", tests), OperationsFault::None);
    // The masked result has just the top bit set and would be negative as a signed number, so the
    // bit test must check for non-zero, not for above zero.
    EXPECT_TRUE(ConditionHolds(tests, 0x80000001));
}

TEST(SelectionOperations, OperationsApplyInOrderOn32BitValues) {
    // Values wrap at 32 bits and divide as unsigned: 0x80000000 * 3 keeps its low 32 bits,
    // 0x80000000, and 0xFFFFFFFF / 2 is 0x7FFFFFFF. Dividing by 0, or taking the remainder by 0,
    // leaves the value as it was. With no precedence, "*2+1*2" turns 1 into 2, 3 and then 6.
    struct Case {
        const char* text;
        uint32_t before, after;
    } cases[] = {
        {"+1", 10, 11},
        {"+1&~0x400", 0x7FF, 0x800},  // bit 10 is clear after the add
        {"+1&~0x400", 0x3FF, 0x000},  // 0x400 after the add, then cleared
        {"|0x800", 5, 0x805},
        {"&0xff", 0x1234, 0x34},
        {"-1", 0, 0xFFFFFFFF},
        {"*3", 0x80000000, 0x80000000},
        {"/2", 0xFFFFFFFF, 0x7FFFFFFF},
        {"%7", 0xFFFFFFFF, 3},  // 4294967295 = 7 * 613566756 + 3
        {"^0b101", 0b110, 0b011},
        {"=42", 7, 42},
        {"=~0", 7, 0xFFFFFFFF},
        {"/0", 9, 9},
        {"%0", 9, 9},
        {"*2+1*2", 1, 6},
        {"", 9, 9},
    };
    for (const Case& c : cases) {
        std::vector<SelectionOperation> operations;
        ASSERT_EQ(ParseOperationText(c.text, operations), OperationsFault::None) << c.text;
        EXPECT_EQ(ApplyOperations(operations, c.before), c.after) << c.text;
    }
}

TEST(SelectionOperations, NumbersEndWhereTheirWrittenDigitsEnd) {
    std::vector<SelectionOperation> operations;
    ASSERT_EQ(ParseOperationText("+1&~0x400", operations), OperationsFault::None);
    // The "~" belongs to the number and is applied while parsing, so the stored operand is already
    // the complement.
    EXPECT_EQ(operations, (std::vector<SelectionOperation>{{'+', 1}, {'&', ~0x400u}}));
    // The same vector is passed again and ends up with two entries, so parsing replaces what was
    // there before.
    ASSERT_EQ(ParseOperationText("|0x1f^3", operations), OperationsFault::None);
    EXPECT_EQ(operations, (std::vector<SelectionOperation>{{'|', 0x1F}, {'^', 3}}));
    // An upper-case hexadecimal digit ends the number and is read as the next operator.
    EXPECT_EQ(ParseOperationText("|0x1F", operations), OperationsFault::UnknownOperator);
    // Eleven additions: the eleventh is not read.
    ASSERT_EQ(ParseOperationText("+1+1+1+1+1+1+1+1+1+1+1", operations), OperationsFault::None);
    // Starting from 0, ten additions of 1 give 10; the text beyond the tenth operation is ignored
    // without a fault.
    EXPECT_EQ(ApplyOperations(operations, 0), 10u);
}

TEST(SelectionOperations, EachFaultShowsItsMessage) {
    const char* linker =
        "Error during condition execution: Unknown test linker.\nValid links: and, or.\n"
        "Example: >=10 and <=13";
    const char* test =
        "Error during condition execution: Unknown test to do.\nValid tests: =, <, <=, >=, >, "
        "!=\nExample: >10";
    const char* op =
        "Error during operation execution: Unknown operator.\nValid operators: |, &, +, -, *, /, "
        "%, ^, =.\nExample: +10";
    // Blanks decide which fault appears. ">=10 and" ends without a blank after the linker, so the
    // linker is at fault; ">1 and " has the blank, so the missing test is. In an operation a blank
    // is itself read as an unknown operator.
    struct Case {
        const char* operation;
        const char* condition;
        OperationsFault fault;
        const char* box;
    } cases[] = {
        {"+1", ">=10 xor <=13", OperationsFault::UnknownLinker, linker},
        {"+1", ">=10 and", OperationsFault::UnknownLinker, linker},
        {"+1", "#5", OperationsFault::UnknownTest, test},
        {"+1", ">1 and ", OperationsFault::UnknownTest, test},
        {"+1$2", "", OperationsFault::UnknownOperator, op},
        {"+1 ", "", OperationsFault::UnknownOperator, op},
    };
    for (const Case& c : cases) {
        // Boxes from the previous case are removed, because the check below expects exactly one.
        TestHost().boxes.clear();
        std::vector<ConditionTest> tests;
        std::vector<SelectionOperation> operations;
        OperationsFault fault = ParseConditionText(c.condition, tests);
        // The condition is parsed first and its fault wins; the operation text is read only when
        // the condition is valid.
        if (fault == OperationsFault::None) {
            fault = ParseOperationText(c.operation, operations);
        }
        EXPECT_EQ(fault, c.fault) << c.operation << " / " << c.condition;
        ShowOperationsFault(fault);
        EXPECT_EQ(TestHost().BoxLines(), std::vector<std::string>{c.box});
    }
}

TEST(SelectionOperations, RewritingSkipsTransparentValuesAndValuesOutsideTheCondition) {
    // A 3 x 2 block inside rows of stride 4; the fourth column must never change.
    std::vector<uint32_t> values = {10, 0xFFFF, 0, 99, 13, 14, 12, 99};
    std::vector<ConditionTest> tests;
    std::vector<SelectionOperation> operations;
    ASSERT_EQ(ParseConditionText("<=13", tests), OperationsFault::None);
    ASSERT_EQ(ParseOperationText("+1", operations), OperationsFault::None);
    // Width 3 with stride 4 makes the second row start at index 4 and leaves indices 3 and 7, the
    // 99s, outside the block.
    ValueBlock block{values.data(), 3, 2, 4};
    // The condition is tested on the value before the change: 13 passes and becomes 14, while the
    // 14 beside it fails and stays. The final true makes 0 count as transparent too.
    RewriteValueBlock(block, tests, operations, 0xFFFF, true);
    EXPECT_EQ(values, (std::vector<uint32_t>{11, 0xFFFF, 0, 99, 14, 14, 13, 99}));
    // This pass works on the results of the first one: 11 becomes 12, 0 becomes 1 and the last 13
    // becomes 14, while the 14 made from 13 is now outside the condition.
    RewriteValueBlock(block, tests, operations, 0xFFFF, false);  // 0 is no longer transparent
    EXPECT_EQ(values, (std::vector<uint32_t>{12, 0xFFFF, 1, 99, 14, 14, 14, 99}));
}
