// Free-text outputs: each keeps its own prefix and its own held lines.
#include <gtest/gtest.h>

#include "platform/free_text.h"

TEST(FreeText, OutputsKeepTheirOwnPrefixAndHeldLines) {
    FreeText uci, plain;
    uci.setPrefix("info string ");
    uci.hold();
    testing::internal::CaptureStdout();
    uci.print("TbPath=<x>");
    uci.printf("InitTb=%d", 3);
    plain.print("Illegal position");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Illegal position\n") << "the held lines wait";

    testing::internal::CaptureStdout();
    plain.release();  // holds nothing: prints nothing
    uci.release();
    uci.release();  // a second release has nothing left
    uci.print("after");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "info string TbPath=<x>\ninfo string InitTb=3\ninfo string after\n");
}

TEST(FreeText, ALineLongerThanTheFormatBufferIsWhole) {
    FreeText out;
    const std::string path(2000, 'p');
    testing::internal::CaptureStdout();
    out.printf("book file not found: %s", path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "book file not found: " + path + "\n");
}
