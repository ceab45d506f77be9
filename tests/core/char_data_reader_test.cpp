/*
 * Tests the three readers that turn data back into 16-bit words. ReadCArray reads a C array
 * declaration, ReadCharText tells GNU assembler from C and reads either, and ReadLittleEndianWords
 * reads raw bytes. Each returns a WordsRead that holds either the words or a reason for refusing
 * them. The tables check the reason and the words together, so one table covers both accepted and
 * refused input.
 */
#include "core/char_data_reader.h"

#include <gtest/gtest.h>

namespace tilvane::core {
namespace {

// The words read; none for a refusal.
std::vector<std::uint16_t> WordsOf(const WordsRead& read) {
    // The words are dereferenced only after Ok() is checked; a refusal becomes an empty list so it
    // compares like any other result.
    return read.Ok() ? *read : std::vector<std::uint16_t>{};
}

// Each accepted form expects no reason text; it covers decimal and any-case hex, a trailing comma,
// block and line comments, bare CR breaks, and an empty array.
TEST(ReadCArray, TakesTheFormsCWritersUse) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::uint16_t> words;
    } cases[] = {
        {"the writer's own",
         "static HWORD chCharMap[] = {\r\n    0xE4E4, 0x3939 // Char 0\r\n};",
         {0xE4E4, 0x3939}},
        {"other words and name, decimal",
         "const unsigned short tiles_1 [ ] =\n{ 1, 65535, 0 };",
         {1, 65535, 0}},
        {"trailing comma, block comments", "u16 t[] = { /* a, b */ 0xa, 0XB, };", {10, 11}},
        {"empty", "HWORD e[] = {};", {}},
        {"CR line breaks, a comment on each line",
         "static HWORD c[] = {\r    0xE4E4, // Char 0\r    0x3939 // Char 1\r};",
         {0xE4E4, 0x3939}},
        {"an earlier brace that opens no array", "struct s { int a; }; int x[] = {3};", {3}},
    };
    for (const auto& c : cases) {
        const WordsRead read = ReadCArray(c.text);
        EXPECT_EQ(read.Reason(), "") << c.name;
        EXPECT_EQ(WordsOf(read), c.words) << c.name;
    }
}

// Each refusal names the line where it is found: values over 0xFFFF, a leading zero that C would
// read as octal, empty slots between commas, tokens that are not numbers, and text with no
// complete "name[] = { ... }".
TEST(ReadCArray, RefusesWhatIsNoArrayOfWordsNamingTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"x[] = {\n 1,\n 0x10000 };", "line 3: '0x10000' is over 0xFFFF"},
        {"x[] = {\n 1,\n 70000 };", "line 3: '70000' is over 0xFFFF"},
        {"x[] = { 012 };", "line 1: '012' has a leading zero, which C reads as octal"},
        {"x[] = { 1,\n\n zz };", "line 3: 'zz' is not a number"},
        {"x[] = { 1,, 2 };", "line 1: a value is missing between two commas"},
        {"x[] = { , };", "line 1: a value is missing between two commas"},
        {"int x = 3;", "it holds no C array (\"name[] = { ... }\")"},
        {"x[] = { 1, 2", "it holds no C array (\"name[] = { ... }\")"},
        {"x[] = { 0x };", "line 1: '0x' is not a number"},
        // Every kind of line break counts, and comments end at any of them.
        {"x[] = {\r 1, // a\r zz };", "line 3: 'zz' is not a number"},
        {"x[] = {\r\n 1,\r\n zz };", "line 3: 'zz' is not a number"},
        {"x[] = {\n\r 1,\r\n\n zz };", "line 5: 'zz' is not a number"},
        // The token shows on one line, escaped and cut short.
        {"x[] = { 1 2\n3 };", "line 1: '1 2\\n3' is not a number"},
        {"x[] = { \x1B[31mred };", "line 1: '\\x1B[31mred' is not a number"},
        {"x[] = { 0123456789012345678901234567890123456789 };",
         "line 1: '012345678901234567890123...' has a leading zero, which C reads as octal"},
    };
    for (const auto& c : cases) {
        const WordsRead read = ReadCArray(c.text);
        EXPECT_EQ(read.Reason(), c.error) << c.text;
        EXPECT_FALSE(read.Ok()) << c.text;
    }
    // A NUL inside a token is shown, not left to end the line.
    const WordsRead read = ReadCArray(std::string_view("x[] = { 1\0x };", 15));
    EXPECT_EQ(read.Reason(), "line 1: '1\\x00x' is not a number");
}

// The same text may be assembler or C: ".hword" inside a C comment still reads as C. Assembler
// refuses a line that ends on a comma and any line that is neither a directive nor a label.
TEST(ReadCharText, TellsAssemblerFromC) {
    const struct {
        const char* name;
        const char* text;
        std::vector<std::uint16_t> words;
        const char* error;
    } cases[] = {
        {"the writer's assembler",
         "    .section .rodata\r\n    .balign 2\r\n    .global t\r\nt:\r\n"
         "    .hword 0xE4E4, 0x3939 /* Char 0 */\r\n    .hword 7\r\n",
         {0xE4E4, 0x3939, 7},
         ""},
        {"a label before its directive, // comments",
         "t: .hword 1, 2 // x\n.hword 3",
         {1, 2, 3},
         ""},
        {"C, whose comment names .hword", "u16 t[] = { 5 /* .hword */ };", {5}, ""},
        {"a value missing", ".hword 1,\n", {}, "line 1: a value is missing"},
        {"a line that is no directive",
         ".hword 1\nmov r0, r1\n",
         {},
         "line 2: 'mov r0, r1' is no assembler directive or label"},
        {"a value past a word",
         ".section .rodata\n.hword 0x10000",
         {},
         "line 2: '0x10000' is over 0xFFFF"},
    };
    for (const auto& c : cases) {
        const WordsRead read = ReadCharText(c.text);
        EXPECT_EQ(read.Reason(), c.error) << c.name;
        EXPECT_EQ(WordsOf(read), c.words) << c.name;
    }
}

TEST(ReadLittleEndianWords, LowByteFirstAndWholeWordsOnly) {
    // Bytes 0x34, 0x12 give 0x1234, the low byte first; a leftover odd byte is refused, not
    // dropped.
    EXPECT_EQ(*ReadLittleEndianWords(std::string("\x34\x12\xCD\xAB", 4)),
              (std::vector<std::uint16_t>{0x1234, 0xABCD}));
    EXPECT_EQ(ReadLittleEndianWords("abc").Reason(), "3 bytes, an odd number, are no 16-bit words");
}

} // namespace
} // namespace tilvane::core
