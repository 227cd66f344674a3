// A shared library that loads but lacks the waveform module's entry point.
extern "C" __attribute__((visibility("default"))) int pik_something_else() { return 1; }
