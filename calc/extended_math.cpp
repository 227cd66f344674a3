#include "extended_math.h"

#include "calc/double_word.h"
#include "calc/exp_kernel.h"
#include "calc/float_bits.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <quadmath.h>

// Both functions follow Tang's table-driven scheme (P. T. P. Tang, "Table-driven
// implementation of the exponential function in IEEE floating-point arithmetic",
// ACM TOMS 15(2), 1989, and the same approach for sin and cos in Gal and Bachelis,
// "An accurate elementary mathematical library for the IEEE floating point standard",
// ACM TOMS 17(1), 1991): a Cody and Waite reduction to a small remainder r, short
// Taylor polynomials in r, and a table of function values at the reduction points held
// as the sum of two numbers, so that the result is a table value plus a small
// correction and is rounded essentially once, at the final addition.
//
// The tables and split constants were computed with 400-bit arithmetic (mpmath) by
// tools/extended_math_tables.py, which also checks them here, and are written as exact
// hexadecimal literals. Constants that need no more than 53 bits are doubles: the x87
// loads a double much faster than an 80-bit value, and converting it to long double
// inside an expression is exact.
//
// The code relies on long double arithmetic being IEEE binary64-extended with
// round-to-nearest and the x87 precision control left at 64 bits (the Linux default).

namespace pik {
namespace {

using detail::double_power_of_two;
using detail::opaque;
using detail::power_of_two;
using detail::to_integer;

constexpr long double kInf = __builtin_infl();

// Adding 1.5 * 2^63 to a value below 2^62 in magnitude rounds it to an integer (the
// sum lies in [2^63, 2^64), where the unit in the last place is 1); subtracting it
// again is exact.
constexpr long double kRoundShifter = 0x1.8p63L;

using detail::TableEntry;

// ---------------------------------------------------------------------------------
// exp
//
// x = (128 k + j) ln2/128 + r with |r| <= ln2/256, so e^x = 2^k * 2^(j/128) * e^r.

// Beyond these bounds the result is certainly infinite, or certainly below half the
// smallest subnormal (e^-11400 < 2^-16446), so it rounds to 0.
constexpr long double kExpMax = 11357.0L;
constexpr long double kExpMin = -11400.0L;

constexpr double kInvLn2Over128 = 0x1.71547652b82fep+7;  // 128/ln2, only used to pick n
// ln2/128 = kLn2Hi + kLn2Lo to 95 bits. kLn2Hi has 42 significant bits and |n| < 2^22
// in the reduction, so n * kLn2Hi is exact and x - n * kLn2Hi loses nothing. The rest
// of ln2/128 and the rounding of n * kLn2Lo leave an absolute error below 2^-79 in r,
// a relative one in e^x.
constexpr double kLn2Hi = 0x1.62e42fefa38p-8;
constexpr double kLn2Lo = 0x1.ef35793c76730p-52;

// e^r - 1 = r + r^2 (1/2 + r/6 + ... + r^4/720): the next Taylor term is below 2^-72
// for |r| <= ln2/256, under 1/256 of an ulp of the result. The coefficients from r^3 on
// scale terms below 2^-28 of the result, so 53 bits of them are plenty.
constexpr double kExpC3 = 0x1.5555555555555p-3;
constexpr double kExpC4 = 0x1.5555555555555p-5;
constexpr double kExpC5 = 0x1.1111111111111p-7;
constexpr double kExpC6 = 0x1.6c16c16c16c17p-10;

// 2^(j/128).
constexpr TableEntry kExp2Table[128] = {
    {0x1.0000000000000p+0, 0.0},
    {0x1.0163da9fb3335p+0, 0x1.b61299ab8cdb7p-54},
    {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},
    {0x1.04315e86e7f85p+0, -0x1.0a31c1977c96ep-54},
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},
    {0x1.0706b29ddf6dep+0, -0x1.c91dfe2b13c27p-55},
    {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},
    {0x1.09e3ecac6f383p+0, 0x1.1487818316136p-54},
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},
    {0x1.0cc922b7247f7p+0, 0x1.01edc16e24f71p-54},
    {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},
    {0x1.0fb66affed31bp+0, -0x1.b9bedc44ebd7bp-57},
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},
    {0x1.12abdc06c31ccp+0, -0x1.1b514b36ca5c7p-58},
    {0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54},
    {0x1.15a98c8a58e51p+0, 0x1.2406ab9eeab0ap-55},
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},
    {0x1.18af9388c8deap+0, -0x1.11023d1970f6cp-54},
    {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},
    {0x1.1bbe084045cd4p+0, -0x1.95386352ef607p-54},
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},
    {0x1.1ed5022fcd91dp+0, -0x1.1df98027bb78cp-54},
    {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},
    {0x1.21f49917ddc96p+0, 0x1.2a97e9494a5eep-55},
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},
    {0x1.251ce4fb2a63fp+0, 0x1.ac155bef4f4a4p-55},
    {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},
    {0x1.284dfe1f56381p+0, -0x1.a4c3a8c3f0d7ep-54},
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},
    {0x1.2b87fd0dad990p+0, -0x1.10adcd6381aa4p-59},
    {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},
    {0x1.2ecafa93e2f56p+0, 0x1.1ca0f45d52383p-56},
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},
    {0x1.32170fc4cd831p+0, 0x1.a9ce78e18047cp-55},
    {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},
    {0x1.356c55f929ff1p+0, -0x1.b5cee5c4e4628p-55},
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},
    {0x1.38cae6d05d866p+0, -0x1.e958d3c9904bdp-54},
    {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},
    {0x1.3c32dc313a8e5p+0, -0x1.efff8375d29c3p-54},
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},
    {0x1.3fa4504ac801cp+0, -0x1.7d023f956f9f3p-54},
    {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},
    {0x1.431f5d950a897p+0, -0x1.1c7dde35f7999p-55},
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},
    {0x1.46a41ed1d0057p+0, 0x1.c944bd1648a76p-54},
    {0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56},
    {0x1.4a32af0d7d3dep+0, 0x1.9cb62f3d1be56p-54},
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},
    {0x1.4dcb299fddd0dp+0, 0x1.8ecdbbc6a7833p-54},
    {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},
    {0x1.516daa2cf6642p+0, -0x1.f768569bd93efp-55},
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},
    {0x1.551a4ca5d920fp+0, -0x1.d689cefede59bp-55},
    {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},
    {0x1.58d12d497c7fdp+0, 0x1.295e15b9a1de8p-55},
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},
    {0x1.5c9268a5946b7p+0, 0x1.c4b1b816986a2p-60},
    {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},
    {0x1.605e1b976dc09p+0, -0x1.3e2429b56de47p-54},
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},
    {0x1.6434634ccc320p+0, -0x1.c483c759d8933p-55},
    {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},
    {0x1.68155d44ca973p+0, 0x1.038ae44f73e65p-57},
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},
    {0x1.6c012750bdabfp+0, -0x1.2895667ff0b0dp-56},
    {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},
    {0x1.6ff7df9519484p+0, -0x1.83c0f25860ef6p-55},
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},
    {0x1.73f9a48a58174p+0, -0x1.0a8d96c65d53cp-54},
    {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},
    {0x1.780694fde5d3fp+0, 0x1.866b80a02162dp-54},
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},
    {0x1.7c1ed0130c132p+0, 0x1.f124cd1164dd6p-54},
    {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},
    {0x1.80427543e1a12p+0, -0x1.27c86626d972bp-54},
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},
    {0x1.8471a4623c7adp+0, -0x1.8d684a341cdfbp-55},
    {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},
    {0x1.88ac7d98a6699p+0, 0x1.994c2f37cb53ap-54},
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},
    {0x1.8cf3216b5448cp+0, -0x1.0d55e32e9e3aap-56},
    {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},
    {0x1.9145b0b91ffc6p+0, -0x1.dd6792e582524p-54},
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},
    {0x1.95a44cbc8520fp+0, -0x1.64b7c96a5f039p-56},
    {0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54},
    {0x1.9a0f170ca07bap+0, -0x1.173bd91cee632p-54},
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},
    {0x1.9e86319e32323p+0, 0x1.824ca78e64c6ep-56},
    {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},
    {0x1.a309bec4a2d33p+0, 0x1.6305c7ddc36abp-54},
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},
    {0x1.a799e1330b358p+0, 0x1.bcb7ecac563c7p-54},
    {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},
    {0x1.ac36bbfd3f37ap+0, -0x1.f9234cae76cd0p-55},
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},
    {0x1.b0e07298db666p+0, -0x1.bdef54c80e425p-54},
    {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},
    {0x1.b59728de5593ap+0, -0x1.c71dfbbba6de3p-54},
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},
    {0x1.ba5b030a1064ap+0, -0x1.efcd30e54292ep-54},
    {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},
    {0x1.bf2c25bd71e09p+0, -0x1.efdca3f6b9c73p-54},
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},
    {0x1.c40ab5fffd07ap+0, 0x1.b4537e083c60ap-54},
    {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},
    {0x1.c8f6d9406e7b5p+0, 0x1.1acbc48805c44p-56},
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},
    {0x1.cdf0b555dc3fap+0, -0x1.dd83b53829d72p-55},
    {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},
    {0x1.d2f87080d89f2p+0, -0x1.d487b719d8578p-54},
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},
    {0x1.d80e316c98398p+0, -0x1.11ec18beddfe8p-54},
    {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},
    {0x1.dd321f301b460p+0, 0x1.2da5778f018c3p-54},
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},
    {0x1.e264614f5a129p+0, -0x1.7b627817a1496p-54},
    {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},
    {0x1.e7a51fbc74c83p+0, 0x1.2d522ca0c8de2p-54},
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},
    {0x1.ecf482d8e67f1p+0, -0x1.c93f3b411ad8cp-54},
    {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54},
    {0x1.f252b376bba97p+0, 0x1.3a1a5bf0d8e43p-54},
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},
    {0x1.f7bfdad9cbe14p+0, -0x1.dbb12d006350ap-54},
    {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},
    {0x1.fd3c22b8f71f1p+0, 0x1.2eb74966579e7p-57},
};

// Rounds (hi + lo) * 2^k, for k <= -16382, once onto the subnormal grid 2^-16445.
// Scaling a rounded hi + lo would round twice. Instead the sum is formed next to
// c = 2^(-16382 - k), where the unit in the last place is exactly the subnormal spacing
// scaled by 2^-k (rounding at a chosen bit position by adding a constant, as in Muller
// et al., Handbook of Floating-Point Arithmetic).
long double exp_subnormal(long double hi, long double lo, int k) {
    if (k == -16382) {
        // A sum of at least 1 gives a normal result; the final scaling is exact.
        const long double sum = hi + lo;
        if (sum >= 1.0L) return sum * power_of_two(k);
    }
    // c in [1, 2^65]; hi + lo < c here, so c + hi + lo lies in [c, 2c).
    const long double c = power_of_two(-16382 - k);
    const long double c_hi = c + hi;
    const long double hi_rest = hi - (c_hi - c);  // exact: both are multiples of 2^-63
    const long double rounded = (c_hi + (hi_rest + lo)) - c;
    // rounded * 2^k is a multiple of 2^-16445 below 2^-16381: both steps are exact.
    return rounded * power_of_two(k + 16382) * power_of_two(-16382);
}

long double exp_out_of_range(long double x) {
    if (std::isnan(x)) return x + x;
    if (x == kInf) return x;
    if (x == -kInf) return 0.0L;
    if (x > 0) return opaque(0x1p16383L) * 0x1p16383L;  // raises overflow
    return opaque(0x1p-16382L) * 0x1p-16382L;           // raises underflow
}

// ---------------------------------------------------------------------------------
// sin and cos
//
// x = n pi/64 + r with |r| <= pi/128 (up to rounding of n); with a = n pi/64,
// sin x = sin a cos r + cos a sin r and cos x = cos a cos r - sin a sin r.

constexpr long double kSinCosFastLimit = 0x1p20L;

constexpr double kInvPiOver64 = 0x1.45f306dc9c883p+4;  // 64/pi, only used to pick n
// Cody and Waite splits of pi/64; |n| < 2^25, and every part with 39 significant bits
// has an exact product with n.
//   kPi1 + kPi2Long:                 103 bits, for remainders of at least 2^-12;
//   kPi1 + kPi2 + kPi3 + kPi4:       181 bits, for x near a multiple of pi/64, where
//                                    the remainder has cancelled.
constexpr double kPi1 = 0x1.921fb54444p-5;
constexpr long double kPi2Long = -0x9.73dcb3b399d747fp-48L;
constexpr double kPi2 = -0x1.2e7b967674p-45;
constexpr double kPi3 = 0x1.8a2e037074p-86;
constexpr long double kPi4 = -0xb.b5bf6c7ddd660cep-130L;
constexpr long double kCancelledRemainder = 0x1p-12L;

// Taylor coefficients: sin r - r = r^3 (s3 + s5 r^2 + s7 r^4 + s9 r^6) and
// cos r - 1 = r^2 (c2 + c4 r^2 + c6 r^4 + c8 r^6). For |r| <= pi/128 the first omitted
// terms are below 2^-78 |r| and 2^-75. Only s3 scales a term large enough (2^-13 of
// the result) to need all 64 bits.
constexpr long double kSinS3 = -0xa.aaaaaaaaaaaaaabp-6L;
constexpr double kSinS5 = 0x1.1111111111111p-7;
constexpr double kSinS7 = -0x1.a01a01a01a01ap-13;
constexpr double kSinS9 = 0x1.71de3a556c734p-19;
constexpr double kCosC2 = -0.5;
constexpr double kCosC4 = 0x1.5555555555555p-5;
constexpr double kCosC6 = -0x1.6c16c16c16c17p-10;
constexpr double kCosC8 = 0x1.a01a01a01a01ap-16;

// sin(j pi/64); hi has at most 32 significant bits, so that its product with a
// remainder of at most 32 bits is exact. cos(j pi/64) is entry j + 32.
constexpr TableEntry kSinTable[128] = {
    {0.0, 0.0},
    {0x1.91f65f1000000p-5, 0x1.bb027cdda85e5p-38},
    {0x1.917a6bc200000p-4, 0x1.36857c3b1ce5bp-37},
    {0x1.2c8106e800000p-3, 0x1.cc27444c002a2p-36},
    {0x1.8f8b83c600000p-3, 0x1.34c156c973230p-36},
    {0x1.f19f97b200000p-3, 0x1.5f1aaf48443b9p-39},
    {0x1.294062ee00000p-2, -0x1.4c1f4ae946d16p-35},
    {0x1.58f9a75a00000p-2, 0x1.63fb9fc2047e5p-35},
    {0x1.87de2a6a00000p-2, 0x1.d52c5a34c48b1p-35},
    {0x1.b5d1009e00000p-2, 0x1.5cc02b66c5973p-38},
    {0x1.e2b5d38000000p-2, 0x1.bd8ec78362475p-36},
    {0x1.0738799200000p-1, 0x1.7ff6cb4bfd797p-36},
    {0x1.1c73b39a00000p-1, 0x1.cd190d92ee934p-34},
    {0x1.30ff7fce00000p-1, 0x1.7034e10339d91p-37},
    {0x1.44cf325000000p-1, 0x1.23bac300ed45ap-34},
    {0x1.57d6934800000p-1, 0x1.9d93f4546fb37p-34},
    {0x1.6a09e66800000p-1, -0x1.8866dee9a09d9p-38},
    {0x1.7b5df22600000p-1, 0x1.55f5dbc2b214dp-34},
    {0x1.8bc806b200000p-1, -0x1.5d17e962f0977p-34},
    {0x1.9b3e048000000p-1, -0x1.8f17e98771434p-34},
    {0x1.a9b6629000000p-1, 0x1.d4346067d8c3ap-34},
    {0x1.b728345200000p-1, -0x1.a4709bc69f325p-35},
    {0x1.c38b2f1800000p-1, 0x1.7b61a47d3a2a1p-38},
    {0x1.ced7af4400000p-1, -0x1.9c46879edaed7p-36},
    {0x1.d906bcf400000p-1, -0x1.ae573aea067bfp-34},
    {0x1.e212105000000p-1, -0x1.2f23680a63b61p-34},
    {0x1.e9f4156c00000p-1, 0x1.8b769760b1e2ep-35},
    {0x1.f0a7efba00000p-1, -0x1.b9e51ab4e148ep-34},
    {0x1.f6297d0000000p-1, -0x1.1469faa77a357p-34},
    {0x1.fa7557f000000p-1, 0x1.14a2d42fab9afp-34},
    {0x1.fd88da3e00000p-1, -0x1.db5b4c3efb1bcp-34},
    {0x1.ff621e3800000p-1, -0x1.a4a08715ef0b9p-35},
    {0x1.0000000000000p+0, 0.0},
    {0x1.ff621e3800000p-1, -0x1.a4a08715ef0b9p-35},
    {0x1.fd88da3e00000p-1, -0x1.db5b4c3efb1bcp-34},
    {0x1.fa7557f000000p-1, 0x1.14a2d42fab9afp-34},
    {0x1.f6297d0000000p-1, -0x1.1469faa77a357p-34},
    {0x1.f0a7efba00000p-1, -0x1.b9e51ab4e148ep-34},
    {0x1.e9f4156c00000p-1, 0x1.8b769760b1e2ep-35},
    {0x1.e212105000000p-1, -0x1.2f23680a63b61p-34},
    {0x1.d906bcf400000p-1, -0x1.ae573aea067bfp-34},
    {0x1.ced7af4400000p-1, -0x1.9c46879edaed7p-36},
    {0x1.c38b2f1800000p-1, 0x1.7b61a47d3a2a1p-38},
    {0x1.b728345200000p-1, -0x1.a4709bc69f325p-35},
    {0x1.a9b6629000000p-1, 0x1.d4346067d8c3ap-34},
    {0x1.9b3e048000000p-1, -0x1.8f17e98771434p-34},
    {0x1.8bc806b200000p-1, -0x1.5d17e962f0977p-34},
    {0x1.7b5df22600000p-1, 0x1.55f5dbc2b214dp-34},
    {0x1.6a09e66800000p-1, -0x1.8866dee9a09d9p-38},
    {0x1.57d6934800000p-1, 0x1.9d93f4546fb37p-34},
    {0x1.44cf325000000p-1, 0x1.23bac300ed45ap-34},
    {0x1.30ff7fce00000p-1, 0x1.7034e10339d91p-37},
    {0x1.1c73b39a00000p-1, 0x1.cd190d92ee934p-34},
    {0x1.0738799200000p-1, 0x1.7ff6cb4bfd797p-36},
    {0x1.e2b5d38000000p-2, 0x1.bd8ec78362475p-36},
    {0x1.b5d1009e00000p-2, 0x1.5cc02b66c5973p-38},
    {0x1.87de2a6a00000p-2, 0x1.d52c5a34c48b1p-35},
    {0x1.58f9a75a00000p-2, 0x1.63fb9fc2047e5p-35},
    {0x1.294062ee00000p-2, -0x1.4c1f4ae946d16p-35},
    {0x1.f19f97b200000p-3, 0x1.5f1aaf48443b9p-39},
    {0x1.8f8b83c600000p-3, 0x1.34c156c973230p-36},
    {0x1.2c8106e800000p-3, 0x1.cc27444c002a2p-36},
    {0x1.917a6bc200000p-4, 0x1.36857c3b1ce5bp-37},
    {0x1.91f65f1000000p-5, 0x1.bb027cdda85e5p-38},
    {0.0, 0.0},
    {-0x1.91f65f1000000p-5, -0x1.bb027cdda85e5p-38},
    {-0x1.917a6bc200000p-4, -0x1.36857c3b1ce5bp-37},
    {-0x1.2c8106e800000p-3, -0x1.cc27444c002a2p-36},
    {-0x1.8f8b83c600000p-3, -0x1.34c156c973230p-36},
    {-0x1.f19f97b200000p-3, -0x1.5f1aaf48443b9p-39},
    {-0x1.294062ee00000p-2, 0x1.4c1f4ae946d16p-35},
    {-0x1.58f9a75a00000p-2, -0x1.63fb9fc2047e5p-35},
    {-0x1.87de2a6a00000p-2, -0x1.d52c5a34c48b1p-35},
    {-0x1.b5d1009e00000p-2, -0x1.5cc02b66c5973p-38},
    {-0x1.e2b5d38000000p-2, -0x1.bd8ec78362475p-36},
    {-0x1.0738799200000p-1, -0x1.7ff6cb4bfd797p-36},
    {-0x1.1c73b39a00000p-1, -0x1.cd190d92ee934p-34},
    {-0x1.30ff7fce00000p-1, -0x1.7034e10339d91p-37},
    {-0x1.44cf325000000p-1, -0x1.23bac300ed45ap-34},
    {-0x1.57d6934800000p-1, -0x1.9d93f4546fb37p-34},
    {-0x1.6a09e66800000p-1, 0x1.8866dee9a09d9p-38},
    {-0x1.7b5df22600000p-1, -0x1.55f5dbc2b214dp-34},
    {-0x1.8bc806b200000p-1, 0x1.5d17e962f0977p-34},
    {-0x1.9b3e048000000p-1, 0x1.8f17e98771434p-34},
    {-0x1.a9b6629000000p-1, -0x1.d4346067d8c3ap-34},
    {-0x1.b728345200000p-1, 0x1.a4709bc69f325p-35},
    {-0x1.c38b2f1800000p-1, -0x1.7b61a47d3a2a1p-38},
    {-0x1.ced7af4400000p-1, 0x1.9c46879edaed7p-36},
    {-0x1.d906bcf400000p-1, 0x1.ae573aea067bfp-34},
    {-0x1.e212105000000p-1, 0x1.2f23680a63b61p-34},
    {-0x1.e9f4156c00000p-1, -0x1.8b769760b1e2ep-35},
    {-0x1.f0a7efba00000p-1, 0x1.b9e51ab4e148ep-34},
    {-0x1.f6297d0000000p-1, 0x1.1469faa77a357p-34},
    {-0x1.fa7557f000000p-1, -0x1.14a2d42fab9afp-34},
    {-0x1.fd88da3e00000p-1, 0x1.db5b4c3efb1bcp-34},
    {-0x1.ff621e3800000p-1, 0x1.a4a08715ef0b9p-35},
    {-0x1.0000000000000p+0, 0.0},
    {-0x1.ff621e3800000p-1, 0x1.a4a08715ef0b9p-35},
    {-0x1.fd88da3e00000p-1, 0x1.db5b4c3efb1bcp-34},
    {-0x1.fa7557f000000p-1, -0x1.14a2d42fab9afp-34},
    {-0x1.f6297d0000000p-1, 0x1.1469faa77a357p-34},
    {-0x1.f0a7efba00000p-1, 0x1.b9e51ab4e148ep-34},
    {-0x1.e9f4156c00000p-1, -0x1.8b769760b1e2ep-35},
    {-0x1.e212105000000p-1, 0x1.2f23680a63b61p-34},
    {-0x1.d906bcf400000p-1, 0x1.ae573aea067bfp-34},
    {-0x1.ced7af4400000p-1, 0x1.9c46879edaed7p-36},
    {-0x1.c38b2f1800000p-1, -0x1.7b61a47d3a2a1p-38},
    {-0x1.b728345200000p-1, 0x1.a4709bc69f325p-35},
    {-0x1.a9b6629000000p-1, -0x1.d4346067d8c3ap-34},
    {-0x1.9b3e048000000p-1, 0x1.8f17e98771434p-34},
    {-0x1.8bc806b200000p-1, 0x1.5d17e962f0977p-34},
    {-0x1.7b5df22600000p-1, -0x1.55f5dbc2b214dp-34},
    {-0x1.6a09e66800000p-1, 0x1.8866dee9a09d9p-38},
    {-0x1.57d6934800000p-1, -0x1.9d93f4546fb37p-34},
    {-0x1.44cf325000000p-1, -0x1.23bac300ed45ap-34},
    {-0x1.30ff7fce00000p-1, -0x1.7034e10339d91p-37},
    {-0x1.1c73b39a00000p-1, -0x1.cd190d92ee934p-34},
    {-0x1.0738799200000p-1, -0x1.7ff6cb4bfd797p-36},
    {-0x1.e2b5d38000000p-2, -0x1.bd8ec78362475p-36},
    {-0x1.b5d1009e00000p-2, -0x1.5cc02b66c5973p-38},
    {-0x1.87de2a6a00000p-2, -0x1.d52c5a34c48b1p-35},
    {-0x1.58f9a75a00000p-2, -0x1.63fb9fc2047e5p-35},
    {-0x1.294062ee00000p-2, 0x1.4c1f4ae946d16p-35},
    {-0x1.f19f97b200000p-3, -0x1.5f1aaf48443b9p-39},
    {-0x1.8f8b83c600000p-3, -0x1.34c156c973230p-36},
    {-0x1.2c8106e800000p-3, -0x1.cc27444c002a2p-36},
    {-0x1.917a6bc200000p-4, -0x1.36857c3b1ce5bp-37},
    {-0x1.91f65f1000000p-5, -0x1.bb027cdda85e5p-38},
};

// Rounds r to a multiple of 2^-33; for |r| < 2^-5 the result has at most 28 bits.
constexpr long double kSplitShifter = 0x1.8p30L;

// x - n pi/64 as r_hi + r_lo, with an absolute error below 2^-82 (or 2^-120 where the
// remainder has cancelled).
void reduce_pi_over_64(long double x, long double nf, long double& r_hi, long double& r_lo) {
    const long double t1 = x - nf * kPi1;  // exact
    const long double t2 = nf * kPi2Long;  // |t2| < 2^-20
    r_hi = t1 - t2;
    if (std::fabs(r_hi) >= kCancelledRemainder) {
        r_lo = (t1 - r_hi) - t2;  // Fast2Sum: |t1| > |t2|
        return;
    }
    // Subtracting n kPi2 is exact when |t1| < |n kPi2| (the difference then fits in
    // 64 bits), so Fast2Sum's error term is exact either way. The next subtraction has
    // no such bound, hence Knuth's TwoSum.
    const long double u2 = nf * kPi2;
    const long double a = t1 - u2;
    const long double a_err = (t1 - a) - u2;
    const long double u3 = -(nf * kPi3);
    const long double b = a + u3;
    const long double u3_part = b - a;
    const long double b_err = (a - (b - u3_part)) + (u3 - u3_part);
    const long double tail = (a_err + b_err) - nf * kPi4;
    r_hi = b + tail;
    r_lo = (b - r_hi) + tail;  // Fast2Sum: |tail| is far below |b|
}

}  // namespace

namespace detail {

ExpParts exp_parts(long double x) {
    const long double nf = (x * kInvLn2Over128 + kRoundShifter) - kRoundShifter;
    const std::int64_t n = to_integer(nf);

    const long double r = (x - nf * kLn2Hi) - nf * kLn2Lo;
    // Estrin's scheme: shorter dependency chains than Horner's rule, same terms.
    const long double r2 = r * r;
    const long double p =
        r + r2 * ((0.5L + r * kExpC3) + r2 * ((kExpC4 + r * kExpC5) + r2 * kExpC6));

    const TableEntry& t = kExp2Table[n & 127];
    // hi + lo = 2^(j/128) e^r = t.hi + t.lo + (t.hi + t.lo) p. |lo| < 0.004 hi, so the
    // rounding errors in lo stay far below an ulp of the sum and the final addition is
    // the one rounding that matters.
    const long double hi = t.hi;
    return {hi, t.lo + (hi + t.lo) * p, static_cast<int>(n >> 7)};
}

}  // namespace detail

long double fast_exp(long double x) {
    if (!(std::isgreaterequal(x, kExpMin) && std::islessequal(x, kExpMax))) {
        return exp_out_of_range(x);
    }
    const auto [hi, lo, k] = detail::exp_parts(x);
    if (k >= -1022 && k <= 1022) return (hi + lo) * double_power_of_two(k);
    if (k < -16381) return exp_subnormal(hi, lo, k);
    if (k > 16383) {
        // 2^k itself is not representable; doubling the sum is exact.
        return ((hi + lo) * 2) * power_of_two(k - 1);
    }
    return (hi + lo) * power_of_two(k);  // exact, or overflows to +inf raising the flag
}

void fast_sincos(long double x, long double& s, long double& c) {
    if (!std::islessequal(std::fabs(x), kSinCosFastLimit)) {
        if (std::isfinite(x)) {
            // GCC's binary128 library, the same code on every platform, where the
            // C libraries' sinl and cosl are not: MinGW-w64's use the x87's FSIN
            // with its 66-bit pi, wrong beyond 2^63 and inexact well before.
            s = static_cast<long double>(sinq(static_cast<__float128>(x)));
            c = static_cast<long double>(cosq(static_cast<__float128>(x)));
        } else {
            // NaN; an infinity gives one raising invalid.
            s = c = std::isnan(x) ? x + x : opaque(x) - x;
        }
        return;
    }
    if (x == 0) {  // the general path would turn sin(-0) into +0
        s = x;
        c = 1;
        return;
    }
    const long double nf = (x * kInvPiOver64 + kRoundShifter) - kRoundShifter;
    const unsigned j = static_cast<unsigned>(to_integer(nf)) & 127;
    long double r_hi;
    long double r_lo;
    reduce_pi_over_64(x, nf, r_hi, r_lo);

    const TableEntry& sin_a = kSinTable[j];
    const TableEntry& cos_a = kSinTable[(j + 32) & 127];

    // Split r = rh + rl so that sin_a.hi * rh and cos_a.hi * rh are exact (Dekker's
    // splitting, with the table's short high parts taking the place of one split).
    // Where the table's high part is 0 or +-1 the product is exact anyway, and keeping
    // all of r in rh keeps tiny remainders exact.
    const long double rh = (j & 31) != 0 ? (r_hi + kSplitShifter) - kSplitShifter : r_hi;
    const long double rl = (r_hi - rh) + r_lo;

    const long double r2 = r_hi * r_hi;
    const long double r4 = r2 * r2;
    // sin r - r + rl and cos r - 1, by Estrin's scheme.
    const long double sin_r_rest =
        rl + r_hi * r2 * ((kSinS3 + r2 * kSinS5) + r4 * (kSinS7 + r2 * kSinS9));
    const long double cos_r_rest = r2 * ((kCosC2 + r2 * kCosC4) + r4 * (kCosC6 + r2 * kCosC8));
    const long double sin_a_full = static_cast<long double>(sin_a.hi) + sin_a.lo;
    const long double cos_a_full = static_cast<long double>(cos_a.hi) + cos_a.lo;

    // Leading part hi + rh * other.hi, summed exactly with Fast2Sum (Dekker): off the
    // multiples of pi/2 the table value is at least sin(pi/64) > 0.049 > |rh|. The rest
    // is below 2^-11 of the result, so its rounding errors are negligible.
    const long double s_prod = cos_a.hi * rh;
    const long double s_lead = sin_a.hi + s_prod;
    const long double s_lead_err = (sin_a.hi - s_lead) + s_prod;
    const long double s_rest =
        (sin_a.lo + cos_a.lo * rh) + (cos_a_full * sin_r_rest + sin_a_full * cos_r_rest);
    s = s_lead + (s_lead_err + s_rest);

    const long double c_prod = sin_a.hi * rh;
    const long double c_lead = cos_a.hi - c_prod;
    const long double c_lead_err = (cos_a.hi - c_lead) - c_prod;
    const long double c_rest =
        (cos_a.lo - sin_a.lo * rh) + (cos_a_full * cos_r_rest - sin_a_full * sin_r_rest);
    c = c_lead + (c_lead_err + c_rest);
}

}  // namespace pik
