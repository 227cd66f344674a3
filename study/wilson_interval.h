#pragma once

namespace pik::study {

// A two-sided confidence interval of a binomial proportion.
struct ProportionInterval {
    double low = 0, high = 1;
};

// The Wilson score interval of `successes` out of `trials` at 95 % (E. B.
// Wilson, "Probable inference, the law of succession, and statistical
// inference", JASA 22, 1927): unlike the normal approximation it stays within
// [0, 1] and keeps its coverage at shares near 0 or 1, where a yield lies.
// trials must be above zero.
ProportionInterval wilson95(long long successes, long long trials);

}  // namespace pik::study
