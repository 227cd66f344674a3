#pragma once

namespace pik::study {

// The inverse of the standard normal distribution function, for p in (0, 1);
// relative error about 1e-16 (Wichura, "Algorithm AS 241: The percentage
// points of the normal distribution", Applied Statistics 37, 1988, PPND16).
double inverse_normal_cdf(double p);

// The standard normal distribution function.
double normal_cdf(double z);

}  // namespace pik::study
