#pragma once

#include <string>
#include <string_view>

namespace pik {

// A conductor material's constants at 20 degrees C, in SI units.
struct ConductorMaterial {
    const char* name;                      // as pik-calc's --wire takes it
    long double resistivity_ohm_m;         // rho20
    long double alpha_per_K;               // temperature coefficient of resistance at 20 degrees C
    long double density_kg_per_m3;         // gamma
    long double specific_heat_J_per_kg_K;  // c
};

// The coil's conductor: its material and its cross-section.
struct CoilWire {
    const ConductorMaterial* material = nullptr;
    long double area_m2 = 0;
};

// The material named `name` ("copper", "aluminium"), or nullptr.
const ConductorMaterial* find_conductor_material(std::string_view name);

// The names of the materials, "copper or aluminium", for a usage message.
std::string conductor_material_names();

// The adiabatic heating of the coil's conductor by a pulse of `i2t_A2s`
// (A^2 s), from 20 degrees C, with the resistivity rising linearly in the
// temperature, rho(T) = rho20 (1 + alpha (T - 20)): no heat leaves the
// conductor while the pulse lasts, and the hot coil's effect on the current
// is not taken into account. gamma c dT/dt = rho(T) j^2 separates into
//   dT / (1 + alpha (T - 20)) = rho20 i^2 dt / (gamma c A^2),
// whose integral over the pulse gives
//   delta T = (exp(alpha rho20 I2t / (gamma c A^2)) - 1) / alpha.
long double coil_temperature_rise_K(const CoilWire& wire, long double i2t_A2s);

// The coil's resistance at 20 degrees C plus delta T: R (1 + alpha delta T).
long double coil_hot_resistance_ohm(const CoilWire& wire, long double cold_ohm, long double rise_K);

}  // namespace pik
