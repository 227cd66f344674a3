#pragma once

// Error-free transformations on x87 extended numbers (64-bit significand):
// a sum or product as a rounded value plus the exact rest (Dekker, "A
// floating-point technique for extending the available precision", Numer.
// Math. 18, 1971; Knuth, TAOCP vol. 2, 4.2.2). They need round-to-nearest and
// the precision control at 64 bits, and no overflow in the splitting.

namespace pik::detail {

struct DoubleWord {
    long double hi;
    long double lo;
};

// A table's entry held as two doubles: hi + lo approximates the value to 2^-86
// or better, and each half loads cheaply (the tables of the extended-precision
// functions, written by tools/).
struct TableEntry {
    double hi;
    double lo;
};

// a + b = hi + lo exactly, for any a, b (Knuth's TwoSum).
inline DoubleWord two_sum(long double a, long double b) {
    const long double s = a + b;
    const long double b_part = s - a;
    const long double a_part = s - b_part;
    return {s, (a - a_part) + (b - b_part)};
}

// a + b = hi + lo exactly, for |a| >= |b| (Dekker's Fast2Sum).
inline DoubleWord fast_two_sum(long double a, long double b) {
    const long double s = a + b;
    return {s, b - (s - a)};
}

// a = hi + lo with 32 significant bits in each (Veltkamp's splitting); |a| must
// stay below LDBL_MAX / 2^32.
inline DoubleWord split(long double a) {
    const long double t = a * 0x1.00000002p32L;  // 2^32 + 1
    const long double hi = t - (t - a);
    return {hi, a - hi};
}

// a b = hi + lo exactly (Dekker's product), barring overflow and underflow.
inline DoubleWord two_product(long double a, long double b) {
    const long double p = a * b;
    const DoubleWord as = split(a);
    const DoubleWord bs = split(b);
    const long double e = (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

}  // namespace pik::detail
