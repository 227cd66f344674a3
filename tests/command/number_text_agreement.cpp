// The exact shortcuts of reading and writing numbers against the general path
// (the C library's multi-precision strtold and printf) on random inputs, both
// writers (4 digits after 18, and 17) and both roundings:
//   number_text_agreement [inputs per kind]   (default 1000000)
// Writing: random bit patterns of every kind, values spread over the
// shortcut's range, and values within an ulp of the halves where 18 digits or
// the 4 shown round. Reading: random texts of the grammar, the texts of random
// values, halfway cases of the 64-bit significand (checked against their
// closed form too) and random strings that are mostly no number (the same
// value or the same message). Prints each kind's disagreements, the first few
// in full, and the share the shortcut took; exits 1 on any disagreement. CTest
// runs it with a smaller count.

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include "calc/float_bits.h"
#include "command/decimal_fast_path.h"
#include "command/number_text.h"

namespace {

using pik::decimal_fast_path::RoundedDigits;

long failures = 0;

void report(const char* kind, const std::string& what) {
    if (++failures <= 10) std::printf("%s: %s\n", kind, what.c_str());
}

std::uint64_t pow10(int k) {
    std::uint64_t p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

// Joined by append: GCC 12 warns falsely of overlapping copies in chains of operator+.
std::string concat(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view p : parts) s.append(p);
    return s;
}

std::string hex(long double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La", x);
    return buf;
}

using pik::detail::from_bits;

bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// The library's `count` digits of x > 0, parsed from its "%.*Le" text.
RoundedDigits library_digits(long double x, int count) {
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, count - 1);
    (void)ec;
    RoundedDigits d;
    for (const char* p = buf; p != end && *p != 'e'; ++p)
        if (*p != '.') d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    const char* e = std::strchr(buf, 'e');
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, d.exponent);
    return d;
}

// Compares the shortcut's 18 and 17 digits with the library's, and
// write_number and write_number_full with their general paths; returns
// whether the shortcut was taken for 18 digits.
bool check_write(const char* kind, long double x, std::string_view separator) {
    const std::string fast = pik::write_number(x, separator);
    const std::string general = pik::write_number_general(x, separator);
    if (fast != general)
        report(kind, concat({hex(x), " written ", fast, ", general path ", general}));
    const std::string full = pik::write_number_full(x);
    const std::string full_general = pik::write_number_full_general(x);
    if (full != full_general)
        report(kind, concat({hex(x), " written in full ", full, ", general path ", full_general}));
    const long double magnitude = std::fabs(x);
    if (!(magnitude >= LDBL_MIN)) return false;
    bool taken = false;
    for (int count : {18, 17}) {
        RoundedDigits d;
        if (!pik::decimal_fast_path::round_to_digits(magnitude, count, d)) continue;
        taken = taken || count == 18;
        const RoundedDigits lib = library_digits(magnitude, count);
        if (d.digits != lib.digits || d.exponent != lib.exponent)
            report(kind,
                   concat({hex(x), " ", std::to_string(count), " digits ", std::to_string(d.digits),
                           "e", std::to_string(d.exponent), ", library ",
                           std::to_string(lib.digits), "e", std::to_string(lib.exponent)}));
    }
    return taken;
}

// The long double nearest to a decimal text, and its two neighbours.
void check_write_around(const char* kind, const std::string& text, long& fast, long& count) {
    const long double x = std::strtold(text.c_str(), nullptr);
    for (long double v : {std::nextafterl(x, 0.0L), x, std::nextafterl(x, LDBL_MAX)}) {
        fast += check_write(kind, v, ".");
        ++count;
    }
}

std::string random_digits(std::mt19937_64& g, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + g() % 10);
    return s;
}

void print_share(const char* kind, long fast, long count) {
    std::printf("%-34s %9ld inputs, shortcut taken for %6.2f %%\n", kind, count,
                100.0 * static_cast<double>(fast) / static_cast<double>(count));
}

void write_agreement(std::mt19937_64& g, long n) {
    long fast = 0, count = 0;
    for (long i = 0; i < n; ++i, ++count) {
        const auto top = static_cast<std::uint16_t>(g());
        fast += check_write("write, any bits", from_bits(g(), top), i % 7 == 0 ? "," : ".");
    }
    print_share("write, any bits", fast, count);

    fast = count = 0;
    for (long i = 0; i < n; ++i, ++count) {
        // Binary exponents from below 1e-38 to above 1e46, both signs.
        const int e = static_cast<int>(g() % 300) - 140;
        const auto sign = static_cast<std::uint16_t>((g() & 1) << 15);
        const long double x = from_bits(g() | (std::uint64_t{1} << 63),
                                        static_cast<std::uint16_t>(sign | (e + 16383)));
        fast += check_write("write, the shortcut's range", x, ".");
    }
    print_share("write, the shortcut's range", fast, count);

    fast = count = 0;
    for (long i = 0; i < n / 3; ++i) {
        // Halves of the 18th digit, and of the 5th digit the 4 shown round by.
        const int power = static_cast<int>(g() % 90) - 40;
        const std::string lower = std::to_string(power - 17);
        check_write_around("write, halves of the 18th digit",
                           concat({"1", random_digits(g, 16), "5e", lower}), fast, count);
        check_write_around("write, short decimals",
                           concat({random_digits(g, 1 + static_cast<int>(g() % 17)), "5e", lower}),
                           fast, count);
        check_write_around("write, halves of the 5th digit",
                           concat({std::to_string(1000 + g() % 9000), "5e", std::to_string(power)}),
                           fast, count);
    }
    print_share("write, around halves", fast, count);

    // Exact halves of the 18th or the 17th digit: j / 2^m with j odd and j 5^m
    // of 19 or 18 digits ending in 5 (the digits of j / 2^m), and 2 j with
    // j = 25 (2n + 1), whose last two digits are 50; with their neighbours one
    // ulp away.
    fast = count = 0;
    constexpr std::uint64_t kTwoTo64Over50 = 368'934'881'474'191'032ULL;  // 25 (2n + 1) < 2^64
    for (long i = 0; i < n / 3; ++i) {
        const int digits = 18 + static_cast<int>(g() & 1);  // up to the half
        const std::uint64_t lowest = pow10(digits - 1), beyond = pow10(digits);
        const int m = static_cast<int>(g() % 28) - 1;
        long double x;
        if (m < 0) {
            const std::uint64_t low = lowest / 100, high = std::min(beyond / 100, kTwoTo64Over50);
            const std::uint64_t k = low + g() % (high - low);
            x = 2.0L * static_cast<long double>(25 * (2 * k + 1));
        } else {
            unsigned __int128 five = 1;
            for (int k = 0; k < m; ++k) five *= 5;
            const auto low = static_cast<std::uint64_t>((lowest + five - 1) / five);
            const auto high = static_cast<std::uint64_t>(beyond / five);
            if (high < low) continue;
            std::uint64_t j = (low + g() % (high - low + 1)) | 1;
            if (m == 0) j += 5 - j % 10;  // j 5^m ends in 5 by itself for m > 0
            if (j * five >= beyond) continue;
            x = std::ldexp(static_cast<long double>(j), -m);
        }
        for (long double v : {std::nextafterl(x, 0.0L), x, std::nextafterl(x, LDBL_MAX)}) {
            fast += check_write("write, exact halves", v, ".");
            ++count;
        }
    }
    print_share("write, exact halves", fast, count);
}

// A random text of the grammar, mostly in the shortcut's reach.
std::string random_number_text(std::mt19937_64& g, std::string_view separator) {
    std::string t;
    const auto sign = g() % 3;
    if (sign == 1) t += '-';
    if (sign == 2) t += '+';
    t.append(g() % 3, '0');
    std::string digits = random_digits(g, static_cast<int>(g() % 22));
    digits.append(g() % 4, '0');
    const std::size_t point = g() % (digits.size() + 2);
    if (point <= digits.size()) {
        digits.insert(point, separator);
    }
    t += digits;
    if (g() % 3 != 0) {
        t += (g() & 1) ? 'e' : 'E';
        const auto exponent_sign = g() % 3;
        if (exponent_sign == 1) t += '-';
        if (exponent_sign == 2) t += '+';
        t.append(g() % 3, '0');
        t += std::to_string(g() % 45);
    }
    return t;
}

// The value's bits or the message, as text: what the two paths must agree on.
std::string outcome(long double (*read)(std::string_view, std::string_view), std::string_view text,
                    std::string_view separator) {
    try {
        const long double v = read(text, separator);
        unsigned char bytes[10];
        std::memcpy(bytes, &v, sizeof bytes);
        std::string s = "value ";
        for (unsigned char b : bytes)
            s += "0123456789abcdef"[b >> 4], s += "0123456789abcdef"[b & 15];
        return s;
    } catch (const pik::ConversionError& e) {
        return "error " + e.message();
    }
}

bool check_read(const char* kind, std::string_view text, std::string_view separator) {
    const std::string fast = outcome(pik::read_number, text, separator);
    const std::string general = outcome(pik::read_number_general, text, separator);
    if (fast != general)
        report(kind, concat({"'", text, "' read ", fast, ", general path ", general}));
    long double v;
    pik::DecimalDigits d;
    return pik::parse_decimal(pik::trim_blanks(text), separator, d) &&
           pik::decimal_fast_path::read_exactly(d, v);
}

void read_agreement(std::mt19937_64& g, long n) {
    static constexpr std::string_view kSeparators[] = {".", ",", "\u066b"};
    long fast = 0, count = 0;
    for (long i = 0; i < n; ++i, ++count) {
        const std::string_view separator = kSeparators[g() % 3];
        fast += check_read("read, random texts", random_number_text(g, separator), separator);
    }
    print_share("read, random texts", fast, count);

    fast = count = 0;
    for (long i = 0; i < n; ++i, ++count) {
        const int e = static_cast<int>(g() % 200) - 100;
        const long double x =
            from_bits(g() | (std::uint64_t{1} << 63), static_cast<std::uint16_t>(e + 16383));
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific,
                                       static_cast<int>(g() % 21));
        (void)ec;
        fast += check_read("read, texts of values", std::string_view(buf, end - buf), ".");
    }
    print_share("read, texts of values", fast, count);

    // D * 10^p = 2^p * M with M = 5^p D odd and of 65 bits: halfway between two
    // extended numbers, which round to the one whose significand is even.
    fast = count = 0;
    for (long i = 0; i < n; ++i, ++count) {
        const int p = 1 + static_cast<int>(g() % 27);
        unsigned __int128 five = 1;
        for (int k = 0; k < p; ++k) five *= 5;
        const unsigned __int128 low = ((static_cast<unsigned __int128>(1) << 64) + five - 1) / five;
        unsigned __int128 high = (static_cast<unsigned __int128>(1) << 65) / five;
        if (high > 9'999'999'999'999'999'999ULL) high = 9'999'999'999'999'999'999ULL;
        auto d = static_cast<std::uint64_t>(low + g() % static_cast<std::uint64_t>(high - low));
        d |= 1;
        const unsigned __int128 m = five * d;
        if (m >> 64 != 1) continue;  // d | 1 stepped past the top
        const std::uint64_t below = static_cast<std::uint64_t>((m - 1) >> 1);
        const std::uint64_t even = (below & 1) == 0 ? below : below + 1;
        const long double expected = std::ldexp(static_cast<long double>(even), p + 1);
        const std::string text = concat({std::to_string(d), "e", std::to_string(p)});
        fast += check_read("read, halfway cases", text, ".");
        const long double got = pik::read_number(text, ".");
        if (!same_bits(got, expected))
            report("read, halfway cases",
                   concat({text, " read ", hex(got), ", closed form ", hex(expected)}));
    }
    print_share("read, halfway cases", fast, count);

    fast = count = 0;
    static constexpr char kAlphabet[] = "0123456789.,eE+- \x01x";
    for (long i = 0; i < n; ++i, ++count) {
        std::string t;
        for (auto k = g() % 14; k > 0; --k) t += kAlphabet[g() % (sizeof kAlphabet - 1)];
        fast += check_read("read, random strings", t, (g() & 1) ? "." : ",");
    }
    print_share("read, random strings", fast, count);
}

}  // namespace

int main(int argc, char** argv) {
    const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::mt19937_64 g(20261222);
    write_agreement(g, n);
    read_agreement(g, n);
    std::printf("%ld disagreements\n", failures);
    return failures == 0 ? 0 : 1;
}
