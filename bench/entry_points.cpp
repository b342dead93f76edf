/*
 * Maps each benchmark entry name to a runner that times one call over the given content and
 * reports what it read. The loaders share the run_loader template, which takes the loader as a
 * compile-time function pointer, so each runner calls its loader directly between the stopwatch's
 * start and stop. The Turtle parser has its own runner because it reports triples through a
 * handler instead of returning an ontology. run_entry searches the fixed table by name, and
 * entry_names lists the same table in its order.
 */
#include "entry_points.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "adapters/linkml.hpp"
#include "adapters/native_yaml.hpp"
#include "adapters/obo.hpp"
#include "adapters/turtle_owl.hpp"
#include "turtle/parser.hpp"

namespace tarnquill::bench {

namespace {

using Loaded = std::expected<core::Ontology, core::EngineError>;
using Outcome = std::expected<std::string, std::string>;
using Load = Loaded (*)(std::string_view);

// Counting runs after the clock has stopped, so building this text is never part of the measured
// span; a failed load gives the error's message instead.
Outcome account(const Loaded& loaded) {
    if (!loaded) return std::unexpected(loaded.error().message());
    return "classes=" + std::to_string(loaded->classes.size()) +
           " relationships=" + std::to_string(loaded->relationships.size()) +
           " properties=" + std::to_string(loaded->properties.size());
}

template <Load load>
Outcome run_loader(std::string_view content, Stopwatch& clock) {
    clock.start();
    const Loaded loaded = load(content);
    clock.stop();
    return account(loaded);
}

// The parser alone: every triple is counted and dropped.
Outcome run_turtle_parser(std::string_view content, Stopwatch& clock) {
    std::size_t triples = 0;
    // The handler only increments, so the timed span is the parser's own work plus one increment
    // per triple.
    const turtle::TripleHandler count = [&triples](const turtle::Term&, const turtle::Term&, const turtle::Term&) {
        ++triples;
    };
    clock.start();
    const auto parsed = turtle::parse_turtle(content, count);
    clock.stop();
    if (!parsed) return std::unexpected(parsed.error().display());
    return "triples=" + std::to_string(triples);
}

struct Entry {
    std::string_view name;
    Outcome (*run)(std::string_view content, Stopwatch& clock);
};

constexpr std::array entries{
    Entry{"turtle_owl", run_loader<adapters::load_turtle_owl>},
    Entry{"turtle_parse", run_turtle_parser},
    Entry{"native_yaml", run_loader<adapters::load_native_yaml>},
    Entry{"linkml", run_loader<adapters::load_linkml>},
    Entry{"obo", run_loader<adapters::load_obo>},
};

}  // namespace

std::vector<std::string_view> entry_names() {
    std::vector<std::string_view> names;
    for (const Entry& entry : entries) names.push_back(entry.name);
    return names;
}

std::expected<std::string, std::string> run_entry(std::string_view name, std::string_view content,
                                                  Stopwatch& clock) {
    for (const Entry& entry : entries) {
        // The first matching name wins and is run once; an unknown name falls through to the error
        // below.
        if (entry.name == name) return entry.run(content, clock);
    }
    return std::unexpected("no entry named " + std::string(name));
}

}  // namespace tarnquill::bench
