// Names each case of a table after its row, so a failure names the bad input it was.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace fs::test {

struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& p) const {
        return p.param.name;
    }
};

}  // namespace fs::test
