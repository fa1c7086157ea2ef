#include "platform/regional_forms.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace fs
