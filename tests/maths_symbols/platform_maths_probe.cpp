// Calls the platform's maths library on purpose: the symbol check must find
// every one of these.
#include <cmath>

long double probe_exp(long double x) { return std::exp(x); }
long double probe_log(long double x) { return std::log(x); }
long double probe_sin(long double x) { return std::sin(x); }
long double probe_atan2(long double y, long double x) { return std::atan2(y, x); }
double probe_erfc(double x) { return std::erfc(x); }
// sqrt is correctly rounded on every platform and stays allowed.
long double probe_sqrt(long double x) { return std::sqrt(x); }
