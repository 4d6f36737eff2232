/*
 * Runs locale names through DecimalSeparatorOf, with and without an encoding or a modifier: plain
 * fr_FR and pt_BR.UTF-8@x both give a comma, while an empty name gives a point.
 */
#include <gtest/gtest.h>

#include "platform/desktop/DesktopDevice.h"

// Installed or not, a locale's language decides its decimal separator.
TEST(DesktopDevice, DecimalSeparatorFollowsTheNumericLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "."},          {"C", "."},           {"C.UTF-8", "."},   {"POSIX", "."},
      {"en_US.UTF-8", "."}, {"ja_JP.UTF-8", "."}, {"he_IL.UTF-8", "."},
      {"de_DE.UTF-8", ","}, {"fr_FR", ","},       {"pt_BR.UTF-8@x", ","}, {"id_ID.UTF-8", ","},
  };
  for (auto [locale, separator] : cases)
    EXPECT_EQ(desktop::DesktopDevice::DecimalSeparatorOf(locale), separator) << locale;
}
