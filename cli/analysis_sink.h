#pragma once

#include <string_view>

#include "calc/analysis.h"

namespace pik::cli {

// Where the analysis's values go, each by its dotted path in the single run's
// --json object ("exact_peak.current_A", "zeta"). write_analysis is the one
// description of those keys: the JSON writer builds the object from it, a
// study's figures pick the few numbers they need from it without building one.
class AnalysisSink {
  public:
    virtual ~AnalysisSink() = default;
    // A number the analysis always has (the span).
    virtual void number(std::string_view path, long double v) = 0;
    // A number, or the reason it has none.
    virtual void value(std::string_view path, const AnalysisValue& v) = 0;
    virtual void text(std::string_view path, const char* text) = 0;
    virtual void boolean(std::string_view path, bool b) = 0;

  protected:
    AnalysisSink() = default;
    AnalysisSink(const AnalysisSink&) = default;
    AnalysisSink& operator=(const AnalysisSink&) = default;
};

// Every value of `analysis`, in the --json object's order.
void write_analysis(AnalysisSink& sink, const PulseAnalysis& analysis);

}  // namespace pik::cli
