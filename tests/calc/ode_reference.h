#pragma once

#include <functional>

namespace pik::test {

// Classical fourth-order Runge-Kutta for a two-component system, on a fixed
// step, in long double. Returns the state at t_end.
struct State2 {
    long double a, b;
};
using Derivative = std::function<State2(long double t, State2 y)>;

inline State2 integrate_rk4(const Derivative& f, State2 y, long double t0, long double t_end,
                            int steps) {
    const long double h = (t_end - t0) / steps;
    long double t = t0;
    for (int i = 0; i < steps; ++i) {
        State2 k1 = f(t, y);
        State2 k2 = f(t + h / 2, {y.a + h / 2 * k1.a, y.b + h / 2 * k1.b});
        State2 k3 = f(t + h / 2, {y.a + h / 2 * k2.a, y.b + h / 2 * k2.b});
        State2 k4 = f(t + h, {y.a + h * k3.a, y.b + h * k3.b});
        y.a += h / 6 * (k1.a + 2 * k2.a + 2 * k3.a + k4.a);
        y.b += h / 6 * (k1.b + 2 * k2.b + 2 * k3.b + k4.b);
        t = t0 + (i + 1) * h;
    }
    return y;
}

}  // namespace pik::test
