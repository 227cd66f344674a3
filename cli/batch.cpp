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

// Chunks of 128 lines: enough to make the hand-over between threads cheap,
// few enough that output keeps flowing. Input that can wait (a pipe, a
// terminal) starts with one line a chunk, doubling to 128, so that the first
// results come at once; a file on disk never waits and starts at 128.
constexpr std::size_t kStreamedFirstChunkLines = 1;
constexpr std::size_t kChunkLines = 128;

// The bytes of lines allowed in flight, and what one line weighs against
// them: its text, its eight texts once split, and its output row (a JSON row
// repeats the texts, escaped). Memory then follows the bytes read, not the
// count of lines, whatever the number of threads.
constexpr std::size_t kBytesInFlight = std::size_t{32} << 20;
constexpr std::size_t line_weight(std::size_t bytes) { return 4 * bytes + 512; }

// A line as read, split and calculated on a worker.
struct BatchText {
    std::string text;
    std::uint64_t number = 0;
    bool too_long = false;
};

struct BatchResult {
    BatchItem item;
    study::PressOutcome line;
    std::string error;                      // TSV: the error text, escaped
    std::optional<PulseAnalysis> analysis;  // JSON, after a calculation
    // The output row, made on the worker where it owes nothing to the lines
    // before it: an input check that failed, or a calculation whose scan set
    // the peak's time (see BatchState).
    std::optional<std::string> row;
};

class BatchRun {
  public:
    BatchRun(const BatchSettings& settings, LineReader& in, Output& out)
        : settings_(settings), in_(in), out_(out), state_(settings.separator) {}

    int run() {
        read_header();
        study::run_ordered<BatchText, BatchResult>(
            settings_.jobs,
            study::ChunkPlan(in_.from_disk_file() ? kChunkLines : kStreamedFirstChunkLines,
                             kChunkLines, kBytesInFlight),
            [this](std::vector<BatchText>& chunk, study::ChunkRequest& request) {
                return produce(chunk, request);
            },
            [this](const BatchText& text) { return compute(text); },
            [this](std::vector<BatchResult>& results) { return consume(results); });
        out_.flush();
        // Every line read before the failure has been calculated and written
        // above, whatever the number of threads; only then does the error end
        // the run. A malformed line before it ended the run first.
        if (read_error_ && status_ == 0) throw *read_error_;
        return status_;
    }

  private:
    void read_header() {
        if (settings_.fields) out_ << settings_.fields->header();
        std::string line;
        const LineReader::Status status = in_.next(line);
        if (status == LineReader::Status::Line && is_batch_header(line)) {
            if (!settings_.json && !settings_.fields) out_ << kResultColumnsHeader << '\n';
            ++number_;
        } else if (status != LineReader::Status::End) {
            pending_ = BatchText{std::move(line), ++number_, status == LineReader::Status::TooLong};
        }
    }

    // Reading stops after a line too long to read on; a malformed line is
    // found on the worker, and the run ends there when its turn comes.
    study::InputState produce(std::vector<BatchText>& chunk, study::ChunkRequest& request) {
        const auto add = [&](BatchText&& text) {
            request.weighed += line_weight(text.text.size());
            chunk.push_back(std::move(text));
            return !chunk.back().too_long;
        };
        if (pending_) {
            const bool more = add(std::move(*pending_));
            pending_.reset();
            if (!more) return study::InputState::Ended;
        }
        while (chunk.size() < request.items && request.weighed < request.bytes) {
            // What is done is written before the reader waits for more.
            if ((!chunk.empty() || request.unconsumed > 0) && in_.would_wait())
                return study::InputState::Stalled;
            std::string line;
            LineReader::Status status;
            try {
                status = in_.next(line);
            } catch (const IoError& error) {
                // Keep the lines of this chunk and of the chunks in flight: the
                // run drains them, then reports the failure.
                read_error_ = error;
                return study::InputState::Ended;
            }
            if (status == LineReader::Status::End) return study::InputState::Ended;
            if (!add({std::move(line), ++number_, status == LineReader::Status::TooLong}))
                return study::InputState::Ended;
        }
        return study::InputState::More;
    }

    BatchResult compute(const BatchText& text) const {
        BatchResult r;
        r.item = text.too_long
                     ? too_long_batch_line(text.text, text.number, LineReader::kMaxLineBytes)
                     : read_batch_line(text.text, text.number);
        if (r.item.kind != BatchItem::Kind::Press) return r;
        r.line = study::press_alone(r.item.input, settings_.separator, settings_.options);
        const study::Press& press = r.line.press;
        // The analysis depends on the line's own parameters only, so it runs
        // here, in parallel.
        if ((settings_.json || settings_.fields) && press.kind == study::Press::Kind::Calculated)
            r.analysis = analyse_pulse(r.line.params, r.item.input.capacitor, press.circuit, false);
        else if (press.kind == study::Press::Kind::Error)
            r.error = escape_text(press.error);
        const bool own_row = press.kind == study::Press::Kind::CheckFailed ||
                             (press.kind == study::Press::Kind::Calculated && r.line.tmax_set);
        if (own_row) r.row = row(r, press.texts);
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
                case BatchItem::Kind::Press: {
                    hint_.note(r.line.press);
                    const OutputTexts& shown = state_.apply(r.line);
                    out_ << (r.row ? *r.row : row(r, shown));
                    break;
                }
            }
        }
        out_.flush();
        return true;
    }

    // The line's output row, with the result boxes as `shown` after it.
    std::string row(const BatchResult& r, const OutputTexts& shown) const {
        if (settings_.json || settings_.fields) {
            const PulseAnalysis* analysis = r.analysis ? &*r.analysis : nullptr;
            nlohmann::ordered_json j = press_json(r.line, r.item.input.capacitor, shown, analysis);
            j["inputs"] = inputs_json(r.item.input.texts, settings_.options, settings_.separator);
            if (settings_.fields) return settings_.fields->row(j);
            std::string text = j.dump();
            text.push_back('\n');
            return text;
        }
        const bool error = r.line.press.kind == study::Press::Kind::Error;
        std::string text;
        append_result_columns(text, r.line.press.kind, shown, error ? r.error : shown.Ready);
        return text;
    }

    const BatchSettings& settings_;
    LineReader& in_;
    Output& out_;
    study::BatchState state_;
    SeparatorHintOnce hint_;
    std::optional<BatchText> pending_;
    std::optional<IoError> read_error_;
    std::uint64_t number_ = 0;
    int status_ = 0;
};

}  // namespace

int run_batch(const BatchSettings& settings, LineReader& in, Output& out) {
    return BatchRun(settings, in, out).run();
}

}  // namespace pik::cli
