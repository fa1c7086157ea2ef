/*
 * Checks trimSpaces against a table: only space characters go, and only at the ends, so " \r7\n "
 * keeps its CR and LF, and "a  b" its inner spaces.
 */
#include "startup/text.h"

#include <gtest/gtest.h>

namespace fs {
namespace {

TEST(TrimSpaces, DropsLeadingAndTrailingSpacesOnly) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {"", ""},           {"   ", ""},       {"7", "7"},          {"  7", "7"},
        {"7  ", "7"},       {" Halmoor FC ", "Halmoor FC"},         {"a  b", "a  b"},
        {"\t7\t", "\t7\t"}, {" \r7\n ", "\r7\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(trimSpaces(c.text), c.trimmed) << '"' << c.text << '"';
}

}  // namespace
}  // namespace fs
