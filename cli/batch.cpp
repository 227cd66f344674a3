#include "batch.h"

#include <optional>
#include <string>
#include <vector>

#include "batch_line.h"
#include "calc/analysis.h"
#include "cli/error_output.h"
#include "cli/exit_status.h"
#include "cli/inputs_json.h"
#include "cli/separator_hint.h"
#include "json_output.h"
#include "result_columns.h"
#include "study/batch_state.h"
#include "study/ordered_engine.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

// Lines per chunk: enough to make the hand-over between threads cheap, few
// enough that output keeps flowing and the chunks in flight stay small.
constexpr std::size_t kChunkLines = 128;

struct BatchResult {
    BatchItem item;
    study::PressOutcome line;
    std::string error;                      // TSV: the error text, escaped
    std::optional<PulseAnalysis> analysis;  // JSON, after a calculation
};

class BatchRun {
  public:
    BatchRun(const BatchSettings& settings, LineReader& in, Output& out)
        : settings_(settings), in_(in), out_(out), state_(settings.separator) {}

    int run() {
        read_header();
        study::run_ordered<BatchItem, BatchResult>(
            settings_.jobs, kChunkLines,
            [this](std::vector<BatchItem>& chunk) { return produce(chunk); },
            [this](const BatchItem& item) { return compute(item); },
            [this](std::vector<BatchResult>& results) { return consume(results); });
        out_.flush();
        // Every line read before the failure has been calculated and written
        // above, whatever the number of threads; only then does the error end the run.
        if (read_error_) throw *read_error_;
        return status_;
    }

  private:
    void read_header() {
        std::string line;
        const LineReader::Status status = in_.next(line);
        if (status == LineReader::Status::Line && is_batch_header(line)) {
            if (!settings_.json) out_ << kResultColumnsHeader << '\n';
            ++number_;
        } else if (status != LineReader::Status::End) {
            pending_ = make_item(status, line);
        }
    }

    BatchItem make_item(LineReader::Status status, const std::string& line) {
        ++number_;
        if (status == LineReader::Status::TooLong)
            return too_long_batch_line(line, number_, LineReader::kMaxLineBytes);
        return read_batch_line(line, number_);
    }

    // Reading stops after a malformed line: the run ends there.
    bool produce(std::vector<BatchItem>& chunk) {
        if (pending_) {
            chunk.push_back(std::move(*pending_));
            pending_.reset();
            if (chunk.back().kind == BatchItem::Kind::Malformed) return false;
        }
        std::string line;
        while (chunk.size() < kChunkLines) {
            LineReader::Status status;
            try {
                status = in_.next(line);
            } catch (const IoError& error) {
                // Keep the lines of this chunk and of the chunks in flight: the
                // run drains them, then reports the failure.
                read_error_ = error;
                return false;
            }
            if (status == LineReader::Status::End) return false;
            chunk.push_back(make_item(status, line));
            if (chunk.back().kind == BatchItem::Kind::Malformed) return false;
        }
        return true;
    }

    BatchResult compute(const BatchItem& item) const {
        BatchResult r{item, {}, {}, {}};
        if (item.kind != BatchItem::Kind::Press) return r;
        r.line = study::press_alone(item.input, settings_.separator, settings_.options);
        // The analysis depends on the line's own parameters only, so it runs
        // here, in parallel.
        if (settings_.json && r.line.press.kind == study::Press::Kind::Calculated)
            r.analysis =
                analyse_pulse(r.line.params, item.input.capacitor, r.line.press.circuit, false);
        else if (r.line.press.kind == study::Press::Kind::Error)
            r.error = escape_text(r.line.press.error);
        return r;
    }

    bool consume(std::vector<BatchResult>& results) {
        for (BatchResult& r : results) {
            switch (r.item.kind) {
                case BatchItem::Kind::Empty:
                    out_ << '\n';
                    break;
                case BatchItem::Kind::Malformed:
                    out_.flush();
                    report_error("line " + std::to_string(r.item.number) + ": " + r.item.reason);
                    status_ = kBadBatchLine;
                    return false;
                case BatchItem::Kind::Press:
                    write_line(r);
                    break;
            }
        }
        out_.flush();
        return true;
    }

    void write_line(BatchResult& r) {
        hint_.note(r.line.press);
        const OutputTexts& shown = state_.apply(r.line);
        if (settings_.json) {
            const PulseAnalysis* analysis = r.analysis ? &*r.analysis : nullptr;
            nlohmann::ordered_json j = press_json(r.line, r.item.input.capacitor, shown, analysis);
            j["inputs"] = inputs_json(r.item.input.texts, settings_.options, settings_.separator);
            out_ << j.dump() << '\n';
            return;
        }
        const bool error = r.line.press.kind == study::Press::Kind::Error;
        std::string row;
        append_result_columns(row, r.line.press.kind, shown, error ? r.error : shown.Ready);
        out_ << row;
    }

    const BatchSettings& settings_;
    LineReader& in_;
    Output& out_;
    study::BatchState state_;
    SeparatorHintOnce hint_;
    std::optional<BatchItem> pending_;
    std::optional<IoError> read_error_;
    std::uint64_t number_ = 0;
    int status_ = 0;
};

}  // namespace

int run_batch(const BatchSettings& settings, LineReader& in, Output& out) {
    return BatchRun(settings, in, out).run();
}

}  // namespace pik::cli
