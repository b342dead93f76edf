// Runs one loader or parser entry once over one file and prints a single
// JSON line: the entry, the input's size, the seconds the call took and
// what it read. The file is read whole before the clock starts, as the
// extension module reads it; the peak memory of the run is taken by the
// parent from this process.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "entry_points.hpp"

namespace {

// One buffer of the file's exact size, so that reading adds nothing to the
// peak beyond the input itself.
std::optional<std::string> read_file(const char* path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content(size, '\0');
    if (!in.read(content.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return content;
}

int usage() {
    std::cerr << "usage: tarnquill_bench_load ENTRY FILE\nentries:";
    for (std::string_view name : tarnquill::bench::entry_names()) std::cerr << ' ' << name;
    std::cerr << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const std::optional<std::string> content = read_file(argv[2]);
    if (!content) {
        std::cerr << "cannot read " << argv[2] << '\n';
        return 1;
    }
    tarnquill::bench::Stopwatch clock;
    const auto outcome = tarnquill::bench::run_entry(argv[1], *content, clock);
    if (!outcome) {
        std::cerr << argv[1] << ": " << outcome.error() << '\n';
        return 1;
    }
    std::printf("{\"entry\": \"%s\", \"bytes\": %zu, \"seconds\": %.9f, \"read\": \"%s\"}\n", argv[1],
                content->size(), clock.seconds(), outcome->c_str());
    return 0;
}
