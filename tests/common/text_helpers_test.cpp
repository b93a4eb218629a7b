/*
 * Pins the text helpers the door uses for names, dates, numbers typed by a caller and screen
 * output. Each test feeds literal inputs and compares the exact result, including edge cases:
 * bytes above 127, empty input and digits that would overflow.
 */
#include "common/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace dh3 {
namespace {

TEST(TextHelpers, ProperCaseStartsEachBlankSeparatedWord) {
    // The first letter of each blank-separated word is raised and later letters lowered, so the
    // 'B' after the apostrophe becomes 'b'.
    EXPECT_EQ(ProperCase("SAGE o'BRUSH"), "Sage O'brush");
    EXPECT_EQ(ProperCase("o'brush"), "O'brush");
    // A word starting with digits is left as is; only the next word, after the blank, gets a
    // capital.
    EXPECT_EQ(ProperCase("99 bobcats"), "99 Bobcats");
    EXPECT_EQ(ProperCase("  dusty   TRAILS "), "  Dusty   Trails ");
    // The byte 0x82 is passed over as neither letter nor blank, so the 't' after it is the word's
    // first letter and is raised.
    EXPECT_EQ(ProperCase("\x82tienne"), "\x82Tienne");  // a CP437 letter is neither letter nor blank here
}

TEST(TextHelpers, UpperCaseTouchesOnlyAToZ) {
    // Only a to z change; digits, blanks and the byte 0x82 are left alone.
    EXPECT_EQ(UpperCase("Dusty \x82 Trails1"), "DUSTY \x82 TRAILS1");
}

TEST(TextHelpers, DatesAreMonthDayYearInTwoDigits) {
    EXPECT_EQ(DateText(LocalTime{2026, 3, 5}), "03/05/26");
    EXPECT_EQ(DateText(LocalTime{2000, 12, 31}), "12/31/00");
    EXPECT_EQ(DateText(LocalTime{1999, 1, 1}), "01/01/99");
    EXPECT_EQ(TwoDigits(7), "07");
    // Only the last two digits are kept, so 126 gives "26", as a year does in DateText.
    EXPECT_EQ(TwoDigits(126), "26");
}

TEST(TextHelpers, ParseDigitsKeepsOnlyDigits) {
    // Every non-digit is skipped and the digits are joined: "1,250 men" gives 1250.
    EXPECT_EQ(ParseDigits("1,250 men"), 1250);
    EXPECT_EQ(ParseDigits("1a2"), 12);
    EXPECT_EQ(ParseDigits(""), 0);
    EXPECT_EQ(ParseDigits("no digits"), 0);
    // A minus sign is not a digit, so the value is never negative.
    EXPECT_EQ(ParseDigits("-5"), 5);
    // A value too large for int32 is capped at its maximum instead of wrapping.
    EXPECT_EQ(ParseDigits("99999999999999"), 2147483647);  // never wraps to a negative amount
}

TEST(TextHelpers, ControlBytesBecomeDotsAndEveryOtherByteStays) {
    // Bytes 0 to 31 and 127 become '.'; 32 to 126 and every byte from 128 up are kept, so escape
    // sequences and embedded NULs show as dots.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("Dus\0ty Tr\0ails", 14), "Dus.ty Tr.ails"},
        {"\x01\x1f\x7f", "..."},
        {"Tab\there\r\n\x1b[0m", "Tab.here...[0m"},
        {" ~", " ~"},                              // 32 and 126 are no control bytes
        {"Jos\x82 \x80\xff", "Jos\x82 \x80\xff"},  // code page 437 letters stay
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(ControlBytesAsDots(text), shown) << testing::PrintToString(text);
    }
}

TEST(TextHelpers, CenterTextAndSpaces) {
    // Pads with 40 - length / 2 spaces: 4 characters get 38 spaces, and 3 characters get 40 - 1 =
    // 39.
    EXPECT_EQ(CenterText("abcd"), std::string(38, ' ') + "abcd");
    EXPECT_EQ(CenterText("abc"), std::string(39, ' ') + "abc");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
}

}  // namespace
}  // namespace dh3
