#include "platform/regional_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs {
namespace {

TEST(DateOrder, FollowsTheOrderOfTheShortDatePattern) {
    EXPECT_EQ(dateOrderOfPattern("dd/MM/yyyy"), DateOrder::DMY);
    EXPECT_EQ(dateOrderOfPattern("d.M.yy"), DateOrder::DMY);
    EXPECT_EQ(dateOrderOfPattern("M/d/yyyy"), DateOrder::MDY);
    EXPECT_EQ(dateOrderOfPattern("yyyy-MM-dd"), DateOrder::YMD);
    EXPECT_EQ(dateOrderOfPattern("yy/MM/dd"), DateOrder::YMD);
    EXPECT_EQ(dateOrderOfPattern("gibberish"), DateOrder::MDY);
}

// A pattern that leaves a field out says nothing of the order: the system's default stands.
// Year first with the day before the month is no year-month-day order.
TEST(DateOrder, APatternLackingAFieldOrInAnUnusualOrderGivesTheRuleItsAnswer) {
    const struct {
        const char* pattern;
        DateOrder order;
    } cases[] = {
        {"dd/MM", DateOrder::MDY},       {"MM/yyyy", DateOrder::MDY},  {"", DateOrder::MDY},
        {"yyyy.dd.MM", DateOrder::DMY},  {"MM-yyyy-dd", DateOrder::MDY}, {"dddd, d MMMM yyyy", DateOrder::DMY},
        {"yyyy'年'M'月'd'日'", DateOrder::YMD},
    };
    for (const auto& c : cases) EXPECT_EQ(dateOrderOfPattern(c.pattern), c.order) << '"' << c.pattern << '"';
}

using Kind = PatternPiece::Kind;

PatternPiece field(Kind kind, int letters) { return PatternPiece{kind, letters, {}}; }
PatternPiece literal(const char* text) { return PatternPiece{Kind::Literal, 0, text}; }

TEST(ShortDateForm, DecodesTheFieldsAndTheLiteralsBetweenThem) {
    const ShortDateForm hungarian = shortDateFormOfPattern("yyyy. MM. dd.");
    EXPECT_EQ(hungarian.order, DateOrder::YMD);
    EXPECT_EQ(hungarian.pieces, (std::vector<PatternPiece>{field(Kind::Year, 4), literal(". "), field(Kind::Month, 2),
                                                           literal(". "), field(Kind::Day, 2), literal(".")}));
    // Quoted text is literal, a doubled quote is one quote, and every kind of space is one blank.
    EXPECT_EQ(shortDateFormOfPattern("d'de'M''yy\xC2\xA0").pieces,
              (std::vector<PatternPiece>{field(Kind::Day, 1), literal("de"), field(Kind::Month, 1), literal("'"),
                                         field(Kind::Year, 2), literal(" ")}));
    EXPECT_EQ(shortDateFormOfPattern("'d'dd/MM/yyyy").order, DateOrder::DMY);  // a quoted letter is no field
}

// Only the order is left where a database line cannot be written in the form: names of months or
// days, an era, or characters the code page lacks.
TEST(ShortDateForm, APatternOfNamesOrForeignCharactersGivesOnlyItsOrder) {
    const struct {
        const char* pattern;
        DateOrder order;
    } cases[] = {
        {"dddd, d MMMM yyyy", DateOrder::DMY}, {"d MMM yyyy", DateOrder::DMY}, {"gg yyyy/M/d", DateOrder::YMD},
        {"yyyy'年'M'月'd'日'", DateOrder::YMD},  {"dd/MM/yyyy/dd", DateOrder::DMY}, {"dd/MM", DateOrder::MDY},
    };
    for (const auto& c : cases) {
        const ShortDateForm form = shortDateFormOfPattern(c.pattern);
        EXPECT_EQ(form.order, c.order) << c.pattern;
        EXPECT_TRUE(form.pieces.empty()) << c.pattern;
    }
    EXPECT_TRUE(ShortDateForm(DateOrder::YMD).pieces.empty());
}

TEST(ShortTimeForm, DecodesBothSystemsDesignatorsAndRefusesAClockWithoutHours) {
    EXPECT_EQ(shortTimeFormOfPattern("h:mm\xE2\x80\xAF" "AP").pieces,
              (std::vector<PatternPiece>{field(Kind::Hour12, 1), literal(":"), field(Kind::Minute, 2), literal(" "),
                                         field(Kind::DayHalf, 1)}));
    EXPECT_EQ(shortTimeFormOfPattern("tt h:mm").pieces, (std::vector<PatternPiece>{field(Kind::DayHalf, 2), literal(" "),
                                                                                   field(Kind::Hour12, 1), literal(":"),
                                                                                   field(Kind::Minute, 2)}));
    EXPECT_EQ(shortTimeFormOfPattern("H.mm").pieces,
              (std::vector<PatternPiece>{field(Kind::Hour24, 1), literal("."), field(Kind::Minute, 2)}));
    for (const char* unusable : {"mm:ss", "h:mm", "HH:mm tt", "H:mm:ss:ss", "HH:mm t z", "", "H:mm 'Uhr'x"})
        EXPECT_TRUE(shortTimeFormOfPattern(unusable).pieces.empty()) << '"' << unusable << '"';
    EXPECT_FALSE(shortTimeFormOfPattern("H:mm 'Uhr'").pieces.empty());
}

}  // namespace
}  // namespace fs
