#include "coil_heating.h"

#include <cmath>
#include <iterator>

#include "calc/fast_expm1.h"

namespace pik {

namespace {

// The conductor materials, one table. Copper: annealed copper as IEC 60028
// defines it (the international annealed copper standard), rho20 =
// 1/58 ohm mm^2/m, alpha = 0.00393 1/K, density 8.89 g/cm^3. Aluminium:
// hard-drawn aluminium wire of IEC 60889, rho20 = 0.028264 ohm mm^2/m,
// alpha = 0.00403 1/K, density 2.703 g/cm^3. The specific heats, which
// those standards do not give, are the handbook values near room
// temperature (CRC Handbook of Chemistry and Physics, "Heat capacity of
// the elements at 25 C": Cu 0.385, Al 0.897 J/(g K)).
constexpr ConductorMaterial kMaterials[] = {
    {"copper", 1.0e-6L / 58, 0.00393L, 8890, 385},
    {"aluminium", 0.028264e-6L, 0.00403L, 2703, 897},
};

}  // namespace

const ConductorMaterial* find_conductor_material(std::string_view name) {
    for (const ConductorMaterial& m : kMaterials)
        if (name == m.name) return &m;
    return nullptr;
}

std::string conductor_material_names() {
    std::string names;
    for (std::size_t i = 0; i < std::size(kMaterials); ++i) {
        if (i > 0) names += i + 1 == std::size(kMaterials) ? " or " : ", ";
        names += kMaterials[i].name;
    }
    return names;
}

long double coil_temperature_rise_K(const CoilWire& wire, long double i2t_A2s) {
    const ConductorMaterial& m = *wire.material;
    const long double a = wire.area_m2;
    const long double exponent = m.alpha_per_K * m.resistivity_ohm_m * i2t_A2s /
                                 (m.density_kg_per_m3 * m.specific_heat_J_per_kg_K * a * a);
    // expm1: a small rise keeps its digits.
    return fast_expm1(exponent) / m.alpha_per_K;
}

long double coil_hot_resistance_ohm(const CoilWire& wire, long double cold_ohm,
                                    long double rise_K) {
    return cold_ohm * (1 + wire.material->alpha_per_K * rise_K);
}

}  // namespace pik
