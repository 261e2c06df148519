// The names of the robots' request kinds, as reports print them.
#include "runtime/CltReqTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CltReqTypes, Names) {
    EXPECT_EQ(std::string(TheCltReqTypes.name(rqtBasic)), "Basic");
    EXPECT_EQ(std::string(TheCltReqTypes.name(rqtIms)), "IMS");
    EXPECT_EQ(std::string(TheCltReqTypes.name(rqtReload)), "Reload");
    EXPECT_DEATH(TheCltReqTypes.name(rqtEnd), "rqt < rqtEnd");
    EXPECT_DEATH(TheCltReqTypes.name(-1), "0 <= rqt");
}

} // namespace
