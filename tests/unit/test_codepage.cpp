// Code page 1252 on the way between Qt's Unicode and the program's bytes.
#include "ui/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage, EveryByteSurvivesARoundTripThroughUnicode) {
    for (int code = 0; code < 256; ++code) {
        const AnsiString one(1, static_cast<char>(code));
        EXPECT_EQ(CodePage::fromQString(CodePage::toQString(one)), one) << "code " << code;
    }
}

TEST(CodePage, KnownCharacters) {
    struct Row {
        char32_t unicode;
        int code;
    };
    const Row rows[] = {
        {U'A', 65},     {U'Ä', 196},    {U'Ö', 214},    {U'Ü', 220}, {U'ß', 223},
        {U'ä', 228},    {U'€', 0x80},   {U'„', 0x84},   {U'Š', 0x8A}, {U'Ÿ', 0x9F},
        {U'\u00A0', 0xA0}, {U'ÿ', 0xFF}, {U'\x7F', 0x7F},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CodePage::fromUnicode(row.unicode), row.code) << "U+" << std::hex
                                                                << static_cast<int>(row.unicode);
        EXPECT_EQ(CodePage::toUnicode(static_cast<Character>(row.code)), row.unicode);
    }
}

TEST(CodePage, CharactersOutsideItBecomeOneQuestionMarkEach) {
    EXPECT_EQ(CodePage::fromUnicode(U'Ā'), '?');
    EXPECT_EQ(CodePage::fromUnicode(U'Ω'), '?');
    EXPECT_EQ(CodePage::fromUnicode(0x1F600), '?');
    // An emoji is one character but two UTF-16 units: it must give one byte.
    EXPECT_EQ(CodePage::fromQString(QString::fromUtf8("x\xF0\x9F\x98\x80y")), "x?y");
    EXPECT_EQ(CodePage::fromQString(QString::fromUtf8("Cäsar")), "C\xE4sar");
}

} // namespace
