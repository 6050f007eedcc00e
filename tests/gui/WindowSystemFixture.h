// The window system a portable gui test runs on: the headless stand-in on Linux,
// whatever DISPLAY says; real windows (under Wine, a private Xvfb) on Windows.
#ifndef KELD_TESTS_GUI_WINDOWSYSTEMFIXTURE_H
#define KELD_TESTS_GUI_WINDOWSYSTEMFIXTURE_H

#include "platform/gui/Dialog.h"

#include <gtest/gtest.h>

#ifdef _WIN32
class WindowSystemTest : public ::testing::Test {};
#else
#  include "tests/gui/HeadlessFixture.h"
using WindowSystemTest = HeadlessTest;
#endif

#endif
