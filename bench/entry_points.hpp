// The loader and parser entry points that the load benchmark runs, by
// name. Every call into the project's loaders and parsers lives in
// entry_points.cpp, so a change of their interfaces is mended there alone.
#pragma once

#include <chrono>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace tarnquill::bench {

/// The span of the one call being measured.
struct Stopwatch {
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point stopped;

    void start() { started = std::chrono::steady_clock::now(); }
    void stop() { stopped = std::chrono::steady_clock::now(); }
    [[nodiscard]] double seconds() const { return std::chrono::duration<double>(stopped - started).count(); }
};

/// The names `run_entry` accepts, in the order the usage text lists them.
[[nodiscard]] std::vector<std::string_view> entry_names();

/// Runs the named entry once over `content`. The clock starts right
/// before the call and stops as soon as it returns, before its result is
/// released. On success, a short account of what was read (record or
/// triple counts) to show that the run did its work; on failure, the
/// entry's error text, or a note that no entry has that name.
[[nodiscard]] std::expected<std::string, std::string> run_entry(std::string_view name, std::string_view content,
                                                                Stopwatch& clock);

}  // namespace tarnquill::bench
