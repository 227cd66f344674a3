# Sourced by the batch benchmarks: mixed_batch_lines COUNT prints COUNT batch
# lines of today's options, mains and capacitor in turn at the initial texts.
mixed_batch_lines() {
    local texts=$'0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15' i
    for ((i = 0; i < $1; i += 2)); do
        printf 'mains\t%s\ncapacitor\t%s\n' "$texts" "$texts"
    done
}
