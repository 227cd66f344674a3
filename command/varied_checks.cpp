/*
 * Narrows the check tables once, so that each later call runs a short list. The constructor stores
 * pointers to the table entries it keeps, and first_failed walks the box checks before the circuit
 * checks, returning the first failure's message or null when all pass.
 */
#include "varied_checks.h"

#include <algorithm>

namespace pik {

namespace {

// The same input: a study's inputs are copies of the tables' fields.
bool same_input(const InputField& a, const InputField& b) {
    // Compares the member pointers, not the addresses of the fields, so that a copy matches its
    // original.
    return a.param == b.param && a.circuit_param == b.circuit_param;
}

bool is_varied(std::span<const InputField* const> varied, const InputField& field) {
    return std::any_of(varied.begin(), varied.end(),
                       [&](const InputField* v) { return same_input(*v, field); });
}

}  // namespace

VariedChecks::VariedChecks(const TPulseParams& nominal, const CircuitValues& nominal_circuit,
                           std::span<const InputField* const> varied, Ranges ranges) {
    for (const InputCheck& c : kBoxChecks) {
        // Open ranges drop product limits even for a varied input or a failing nominal value.
        if (c.product_limit && ranges == Ranges::Open) continue;
        if (is_varied(varied, *c.field) || !check_passes(c, nominal.*c.field->param))
            box_checks_.push_back(&c);
    }
    for (const InputCheck& c : kCircuitChecks)
        if (is_varied(varied, *c.field) ||
            !check_passes(c, nominal_circuit.*c.field->circuit_param))
            circuit_checks_.push_back(&c);
}

const char* VariedChecks::first_failed(const TPulseParams& p, const CircuitValues& circuit) const {
    for (const InputCheck* c : box_checks_)
        if (!check_passes(*c, p.*c->field->param)) return c->message;
    for (const InputCheck* c : circuit_checks_)
        if (!check_passes(*c, circuit.*c->field->circuit_param)) return c->message;
    return nullptr;
}

}  // namespace pik
