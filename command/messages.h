/*
 * Holds the Russian status lines as constants: three say the program is ready, the others ask for
 * a corrected input. The check tables in input_checks.h point to the latter, and rows testing
 * different bounds of one input may share a text.
 */
#pragma once

// Every status text the Calculate command writes, in UTF-8.
namespace pik::messages {

inline constexpr const char* kReady = "Готов ...";
inline constexpr const char* kReadyAperiodic = "Разряд апериодический. Готов ...";
inline constexpr const char* kReadyOscillatory = "Разряд колебательный. Готов ...";

inline constexpr const char* kResistance = "Введите сопротивление > 0";
inline constexpr const char* kInductance = "Введите индуктивность > 0";
inline constexpr const char* kMainsVoltage = "Введите действующее напряжение > 0";
inline constexpr const char* kMainsResistance = "Введите внутр. сопротивление сети > 0";
inline constexpr const char* kPulseDuration = "Введите длительность импульса 10 или 30 мсек";
inline constexpr const char* kCapacitance = "Введите емкость батареи > 0";
inline constexpr const char* kBankVoltage = "Введите напряжение батареи > 0";
inline constexpr const char* kBankResistance = "Введите внутр. сопротивление батареи > 0";
// Separate from kMainsVoltage because Ed has two checks: 0 fails the first, 230 only this limit.
inline constexpr const char* kMainsVoltageLimit = "Введите действующее напряжение сети <= 220 В";
inline constexpr const char* kCapacitanceRange = "Введите емкость батареи 100 ... 1000 мкФ";
inline constexpr const char* kBankVoltageLimit = "Введите напряжение батареи <= 300 В";

// pik-calc's circuit inputs beyond the boxes; the window never shows these.
inline constexpr const char* kFrequency = "Введите частоту сети > 0 Гц";
// Shared by two checks: 0 passes, 180 does not.
inline constexpr const char* kFiringAngle = "Введите угол включения 0 ... 180 град (менее 180)";
// The upper bound is spelled out here while the check uses kMaxHalfCycles, so change both
// together.
inline constexpr const char* kHalfCycles = "Введите число полупериодов: целое 1 ... 10000";

}  // namespace pik::messages
