// The Windows side of platform/: the separator from the locale's data by name (the
// user's Region settings for the user's locale), and the core count from the
// process's affinity mask, not the machine's.

#include <windows.h>

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "platform/platform.h"

namespace {

// Compares the platform layer's answers on Windows with fixed expectations and with the system's
// own. Separators are looked up by locale name, then the user's default locale is read directly
// through the Windows API and must agree. The core count is checked by narrowing this process's
// affinity mask, which the fixture saves before each test and puts back after it.
struct SeparatorCase {
    std::string name;
    std::string locale;
    std::string separator;
};

class LocaleSeparator : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(LocaleSeparator, IsTheLocalesDecimalSymbol) {
    EXPECT_EQ(pik::platform::locale_decimal_separator(GetParam().locale), GetParam().separator);
}

INSTANTIATE_TEST_SUITE_P(Names, LocaleSeparator,
                         ::testing::Values(SeparatorCase{"English", "en-US", "."},
                                           SeparatorCase{"Russian", "ru-RU", ","},
                                           SeparatorCase{"German", "de-DE", ","},
                                           SeparatorCase{"Swiss", "de-CH", "."},
                                           SeparatorCase{"UnknownName", "xx-Nowhere", "."},
                                           SeparatorCase{"EmptyName", "", "."}),
                         [](const auto& info) { return info.param.name; });

TEST(NumericLocale, IsTheUsersDefaultLocaleAndAgreesWithIt) {
    const std::string name = pik::platform::numeric_locale_name();
    ASSERT_FALSE(name.empty());
    wchar_t point[8] = {};
    // The returned length includes the terminating null, so more than 1 means at least one
    // character of separator.
    ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, point, 8), 1);
    char expected[16] = {};
    // A length of -1 converts up to and including the null, so expected is a terminated string.
    WideCharToMultiByte(CP_UTF8, 0, point, -1, expected, sizeof expected, nullptr, nullptr);
    EXPECT_EQ(pik::platform::system_decimal_separator(), expected) << "locale " << name;
}

class RestrictedAffinity : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &original_, &system_));
    }
    // The mask belongs to the whole process: without this, later tests would start from the
    // narrowed one.
    void TearDown() override { SetProcessAffinityMask(GetCurrentProcess(), original_); }

    DWORD_PTR original_ = 0;
    DWORD_PTR system_ = 0;
};

TEST_P(RestrictedAffinity, CountsTheProcessorsAllowed) {
    const int wanted = GetParam();
    if (std::popcount(static_cast<unsigned long long>(original_)) < wanted)
        GTEST_SKIP() << "fewer processors than " << wanted;
    // The lowest `wanted` processors of the original mask.
    DWORD_PTR mask = 0;
    DWORD_PTR rest = original_;
    for (int i = 0; i < wanted; ++i) {
        // Keeps just the lowest set bit. With an original mask of 1101 and wanted = 2, the rounds
        // pick 0001 and 0100, giving 0101. Starting from the original mask matters because its
        // processors need not be numbered without gaps.
        const DWORD_PTR lowest = rest & (~rest + 1);
        mask |= lowest;
        rest &= ~lowest;
    }
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), mask));
    EXPECT_EQ(pik::platform::usable_core_count(), static_cast<unsigned>(wanted));
}

INSTANTIATE_TEST_SUITE_P(Processors, RestrictedAffinity, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "Allowed"; });

}  // namespace
