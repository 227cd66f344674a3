// Lines pressed alone and put in order by BatchState give what one shared
// PulseState gives when the same presses run one after another.

#include "study/batch_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/messages.h"
#include "command/number_text.h"
#include "study/batch_press.h"

namespace {

using pik::InputTexts;
using pik::study::BatchState;
using pik::study::Press;
using pik::study::PressInput;
using pik::study::PressOutcome;

// Checks that presses calculated separately can be put right afterwards to match presses run in
// sequence. Each line goes through press_alone, which knows nothing of earlier lines, and then
// through BatchState::apply, which must be called in line order because it carries over the last
// Tmax and the texts on show. One test compares this with a shared PulseState line by line; the
// others look closely at a kept Tmax and at what errors and failed checks leave in the boxes.
PressInput mains(InputTexts t) { return {false, std::move(t)}; }
PressInput capacitor(InputTexts t) { return {true, std::move(t)}; }

const InputTexts kDefaults{"0.1", "0.001", "220", "0.25", "10", "1000", "300", "0.15"};

// Takes its own copy of t, so kDefaults stays unchanged; the member pointer picks the box to
// replace.
InputTexts with(InputTexts t, std::string InputTexts::*member, std::string text) {
    t.*member = std::move(text);
    return t;
}

// Lines of every kind. The capacitor lines with huge and tiny values overflow
// part-way through the checked scan, after it has moved Tmax; those with a
// huge R overflow before the scan moves it.
std::vector<PressInput> mixed_lines() {
    // The order is part of the test: a line can inherit Tmax and texts from those before it, so
    // failing lines stand between good ones.
    return {
        mains(kDefaults),
        capacitor(with(kDefaults, &InputTexts::R, "x")),
        capacitor(kDefaults),
        mains(with(kDefaults, &InputTexts::R, "1e3000")),
        capacitor(
            {"7e-126", "1e1652", "0.3e-3961", "0.3e-1024", "30", "644", "0.3e-487", "2.5e851"}),
        mains(with(kDefaults, &InputTexts::TImp, "30")),
        capacitor(
            {"9.9e855", "7e1663", "1e-3962", "2.5e-4809", "10", "604", "7e-1192", "9.9e-2476"}),
        mains(with(kDefaults, &InputTexts::R, "0")),
        capacitor({"0.3e4495", "9.9e-3613", "9.9e-3958", "1e-1734", "30", "692", "9.9e-3026",
                   "9.9e2177"}),
        capacitor(with(kDefaults, &InputTexts::R, "3")),
        mains(with(kDefaults, &InputTexts::Ed, "230")),
        capacitor(with(kDefaults, &InputTexts::UC, "1e-4940")),
        mains(with(kDefaults, &InputTexts::Ed, "1e-4940")),
        mains(with(kDefaults, &InputTexts::L, "")),
    };
}

TEST(BatchState, InOrderFixUpEqualsOneSharedStateLineByLine) {
    const std::vector<PressInput> lines = mixed_lines();
    pik::PulseState shared;
    pik::OutputTexts shown{"", "", pik::messages::kReady};
    BatchState state(".");
    bool some_fault_moved_tmax = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const long double tmax_before = shared.peak.Tmax;
        const Press press =
            pik::study::press_calculate(shared, lines[i].texts, lines[i].capacitor, ".");
        // An error leaves the boxes as they were, so the expected texts are those of the last
        // press that was not an error.
        if (press.kind != Press::Kind::Error) shown = press.texts;

        PressOutcome alone = pik::study::press_alone(lines[i], ".");
        // apply also corrects the outcome it is given, which is why alone is compared after this
        // call and not before.
        const pik::OutputTexts& fixed = state.apply(alone);
        EXPECT_EQ(alone.press.kind, press.kind) << "line " << i;
        EXPECT_EQ(alone.press.error, press.error) << "line " << i;
        EXPECT_EQ(fixed.I0, shown.I0) << "line " << i;
        EXPECT_EQ(fixed.Tmax, shown.Tmax) << "line " << i;
        EXPECT_EQ(fixed.Ready, shown.Ready) << "line " << i;
        EXPECT_EQ(state.tmax(), shared.peak.Tmax) << "line " << i;
        EXPECT_EQ(alone.peak.Tmax, shared.peak.Tmax) << "line " << i;
        // An error that still changed Tmax is the hard case: the boxes keep their old texts while
        // later lines must see the new time. The flag proves that the lines contain one.
        if (press.kind == Press::Kind::Error && shared.peak.Tmax != tmax_before)
            some_fault_moved_tmax = true;
    }
    EXPECT_TRUE(some_fault_moved_tmax) << "no line exercised a fault after the scan moved Tmax";
}

// A scan in which no sample reaches f(0) keeps the previous Tmax; its text is
// then the previous time in milliseconds.
TEST(BatchState, KeptTmaxTakesThePreviousTimeAndItsText) {
    BatchState state(",");
    PressOutcome first = pik::study::press_alone(
        mains({"0,1", "0,001", "220", "0,25", "10", "1000", "300", "0,15"}), ",");
    state.apply(first);
    // The next outcome needs a time to inherit, so this one must have set its own.
    ASSERT_TRUE(first.tmax_set);
    // Built by hand to force the case. Its time of 5 and its text "stale" are both wrong on
    // purpose: if either survived apply, the checks below would fail.
    PressOutcome kept;
    kept.press = {Press::Kind::Calculated, {"5", "stale", pik::messages::kReady}, {}};
    kept.peak = {-1.0L, 5.0L};
    kept.tmax_set = false;
    const pik::OutputTexts& shown = state.apply(kept);
    EXPECT_EQ(kept.peak.Tmax, first.peak.Tmax);
    EXPECT_EQ(shown.Tmax, pik::write_number(first.peak.Tmax * 1000.0L, ","));
    // The time is in seconds, about 0.0071 here; times 1000 it is written as 7.1 with the comma
    // this state was given.
    EXPECT_EQ(shown.Tmax, "7,1");
    EXPECT_EQ(shown.I0, "5");
    EXPECT_EQ(state.tmax(), first.peak.Tmax);
}

TEST(BatchState, ErrorShowsTheBoxesAsLeftAndCheckClearsThem) {
    BatchState state(".");
    EXPECT_EQ(state.shown().Ready, pik::messages::kReady);
    PressOutcome error = pik::study::press_alone(mains(with(kDefaults, &InputTexts::R, "x")), ".");
    EXPECT_EQ(state.apply(error).I0, "");  // before any calculation the boxes are empty
    PressOutcome ok = pik::study::press_alone(capacitor(kDefaults), ".");
    state.apply(ok);
    PressOutcome fault =
        pik::study::press_alone(mains(with(kDefaults, &InputTexts::R, "1e3000")), ".");
    // A copy, so that the next apply cannot alter what is checked here.
    const pik::OutputTexts after_fault = state.apply(fault);
    // These two are the results of the capacitor press before the fault, still on show.
    EXPECT_EQ(after_fault.I0, "250");
    EXPECT_EQ(after_fault.Tmax, "1.445");
    // C fails its range check even though this is a mains press. A failed check, unlike an error,
    // empties both result boxes and puts its message in Ready.
    PressOutcome check = pik::study::press_alone(mains(with(kDefaults, &InputTexts::C, "10")), ".");
    const pik::OutputTexts after_check = state.apply(check);
    EXPECT_EQ(after_check.I0, "");
    EXPECT_EQ(after_check.Tmax, "");
    EXPECT_EQ(after_check.Ready, pik::messages::kCapacitanceRange);
}

}  // namespace
