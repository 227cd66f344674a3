#pragma once

#include <string>

#include "study/batch_press.h"

namespace pik::cli {

// The hint for a text that is not a number but would be one with the other
// decimal separator, or an empty text for any other press: "the decimal
// separator here is ','; for dot-decimal input pass --separator=.".
std::string separator_hint(const study::Press& press);

// Writes the hint of the first press that has one to stderr, once a run: a
// file of dot-decimal lines read under a comma locale fails on every line,
// and one line says why.
class SeparatorHintOnce {
  public:
    void note(const study::Press& press) { note(separator_hint(press)); }
    void note(const std::string& hint);

  private:
    bool written_ = false;
};

}  // namespace pik::cli
