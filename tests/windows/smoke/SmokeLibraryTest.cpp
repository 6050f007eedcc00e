// Strings made in the DLL are freed in the program and the other way round; that
// holds only while both use the one C runtime (msvcrt), whatever runtime is static.
#include "SmokeLibrary.h"

#include <gtest/gtest.h>

TEST(SmokeLibrary, StringsAndExceptionsBehaveAcrossTheBoundary)
{
    SmokeGreeter greeter(std::string(30, 'x'));
    std::string greeting = greeter.Greeting();
    EXPECT_EQ(greeting.substr(0, 9), "Hello, xx");
    EXPECT_EQ(greeting.size(), 7u + 30u + 40u);
    EXPECT_TRUE(greeter.ParsesAsNumber("42"));
    EXPECT_FALSE(greeter.ParsesAsNumber("forty-two"));
}
