// Runs the W3C Turtle and Turtle-star suites: positive syntax tests must
// parse, negative ones must fail, and eval tests must give a graph
// isomorphic to the expected N-Triples (blank nodes up to renaming).
// Prints the counts per test type and every skipped test with its reason;
// exits non-zero when any test that is not skipped fails.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.hpp"
#include "turtle/parser.hpp"

namespace {

using tarnquill::turtle::Term;
using tarnquill::turtle::TermKind;

// Literals with this datatype are shaped without it, so plain and explicitly typed strings compare
// equal.
constexpr std::string_view kXsdString = "http://www.w3.org/2001/XMLSchema#string";

struct SkippedTest {
    std::string_view name;
    std::string_view reason;
};

constexpr std::string_view kAnnotationReason = "annotation syntax {| ... |} is not supported";

// Tests named here are counted as skipped and printed with their reason instead of being run;
// names match the manifest's first column.
constexpr SkippedTest kSkipped[] = {
    {"syntax/turtle-star-ann-1", kAnnotationReason},
    {"syntax/turtle-star-ann-2", kAnnotationReason},
    {"syntax/turtle-star-bad-ann-1", kAnnotationReason},
    {"syntax/turtle-star-bad-ann-2", kAnnotationReason},
    {"eval/turtle-star-annotation-1", kAnnotationReason},
    {"eval/turtle-star-annotation-2", kAnnotationReason},
    {"eval/turtle-star-annotation-3", kAnnotationReason},
    {"eval/turtle-star-annotation-4", kAnnotationReason},
    {"eval/turtle-star-annotation-5", kAnnotationReason},
    {"eval/turtle-star-quoted-annotation-1", kAnnotationReason},
    {"eval/turtle-star-quoted-annotation-2", kAnnotationReason},
    {"eval/turtle-star-quoted-annotation-3", kAnnotationReason},
};

// One manifest row, in column order: name, test type, input file, expected-result file and base
// IRI.
struct TestRow {
    std::string name, type, action, result, base;
};

// Binary mode passes the bytes, including any \r, on unchanged; nullopt means the file could not
// be opened.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Each non-empty line is split at tabs. Resizing to six fills missing columns with empty strings,
// and columns past the fifth are ignored. An unreadable file yields no rows, which main treats as
// fatal.
std::vector<TestRow> read_manifest(const std::string& path) {
    std::vector<TestRow> rows;
    const auto content = read_file(path);
    if (!content) return rows;
    std::istringstream lines(*content);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::size_t at = 0;
        while (true) {
            const std::size_t tab = line.find('\t', at);
            // With no tab left, npos as the length makes substr take the rest of the line.
            fields.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        fields.resize(6);
        rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return rows;
}

// A triple in comparable form: its N-Triples text with every blank node
// written as "_:?", and the blank-node identifiers in order of appearance.
struct ShapedTriple {
    std::string shape;
    std::vector<std::string> blank_nodes;
    // Shape is compared first and labels second, so triples that differ only in blank-node labels
    // stay distinct in a set.
    bool operator<(const ShapedTriple& other) const {
        return std::tie(shape, blank_nodes) < std::tie(other.shape, other.blank_nodes);
    }
};

// Only newline, carriage return, quote and backslash are escaped. Both parsed and expected
// literals pass through here, so every other character compares as its raw bytes.
void append_escaped(std::string& out, std::string_view value) {
    for (char c : value) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c; break;
        }
    }
}

// Language tags are lowercased, so tags differing only in case compare equal, and an xsd:string
// datatype is dropped. A quoted triple is shaped recursively between "<< " and " >>", and its
// blank nodes are appended in reading order.
void shape_term(const Term& term, ShapedTriple& into) {
    switch (term.kind) {
        case TermKind::Iri:
            into.shape += '<' + term.value + '>';
            return;
        case TermKind::BlankNode:
            into.shape += "_:?";
            into.blank_nodes.push_back(term.value);
            return;
        case TermKind::Literal: {
            into.shape += '"';
            append_escaped(into.shape, term.value);
            into.shape += '"';
            if (!term.language.empty()) {
                std::string lower = term.language;
                std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
                into.shape += '@' + lower;
            } else if (!term.datatype.empty() && term.datatype != kXsdString) {
                into.shape += "^^<" + term.datatype + '>';
            }
            return;
        }
        case TermKind::Triple:
            into.shape += "<< ";
            shape_term(term.triple->subject, into);
            into.shape += ' ';
            shape_term(term.triple->predicate, into);
            into.shape += ' ';
            shape_term(term.triple->object, into);
            into.shape += " >>";
            return;
    }
}

// Joins the three terms with single spaces and no final dot. Blank nodes are recorded in subject,
// predicate, object order, which bind relies on to pair labels by position.
ShapedTriple shape_triple(const Term& s, const Term& p, const Term& o) {
    ShapedTriple triple;
    shape_term(s, triple);
    triple.shape += ' ';
    shape_term(p, triple);
    triple.shape += ' ';
    shape_term(o, triple);
    return triple;
}

// A small N-Triples(-star) reader for the expected results, independent of
// the Turtle reader under test.
class NTriplesReader {
public:
    explicit NTriplesReader(std::string_view text) : text_(text) {}

    // Reads statements until the text ends. It returns false at the first bad term or missing dot,
    // leaving the triples already read in `out`.
    bool read(std::set<ShapedTriple>& out) {
        while (true) {
            skip_space_and_comments();
            if (at_ >= text_.size()) return true;
            Term s, p, o;
            if (!read_term(s) || !read_term(p) || !read_term(o)) return false;
            skip_space();
            if (!take('.')) return false;
            out.insert(shape_triple(s, p, o));
        }
    }

private:
    // Only spaces and tabs are skipped, so a statement's terms and dot must share one line.
    void skip_space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    // A comment runs up to its newline, which the next round then skips.
    void skip_space_and_comments() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++at_;
            } else if (c == '#') {
                while (at_ < text_.size() && text_[at_] != '\n') ++at_;
            } else {
                return;
            }
        }
    }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool read_escape(std::string& out) {
        ++at_;  // backslash
        if (at_ >= text_.size()) return false;
        const char kind = text_[at_++];
        switch (kind) {
            case 't': out += '\t'; return true;
            case 'b': out += '\b'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 'f': out += '\f'; return true;
            case '"': out += '"'; return true;
            case '\'': out += '\''; return true;
            case '\\': out += '\\'; return true;
            case 'u':
            case 'U': {
                const std::size_t digits = kind == 'u' ? 4 : 8;
                if (at_ + digits > text_.size()) return false;
                const auto value = std::stoul(std::string(text_.substr(at_, digits)), nullptr, 16);
                at_ += digits;
                tarnquill::text::append_utf8(out, static_cast<char32_t>(value));
                return true;
            }
            default: return false;
        }
    }
    // Copies up to `end`, decoding escapes, and consumes `end`; it fails if the text runs out or
    // an escape is bad.
    bool read_until(char end, std::string& out) {
        while (at_ < text_.size() && text_[at_] != end) {
            if (text_[at_] == '\\') {
                if (!read_escape(out)) return false;
            } else {
                out += text_[at_++];
            }
        }
        return take(end);
    }
    bool read_term(Term& term) {
        skip_space();
        // "<<" must be tested before '<', or a quoted triple would be read as an IRI.
        if (text_.substr(at_).starts_with("<<")) {
            at_ += 2;
            term.kind = TermKind::Triple;
            term.triple = std::make_unique<tarnquill::turtle::Triple>();
            if (!read_term(term.triple->subject) || !read_term(term.triple->predicate) ||
                !read_term(term.triple->object))
                return false;
            skip_space();
            return take('>') && take('>');
        }
        if (take('<')) {
            term.kind = TermKind::Iri;
            return read_until('>', term.value);
        }
        if (text_.substr(at_).starts_with("_:")) {
            at_ += 2;
            term.kind = TermKind::BlankNode;
            // The label stops at a space, tab or '>', or at a dot followed by the end, a line
            // break or a space. So "_:b1 ." and "_:b1." both give "b1", while an inner dot stays
            // in the label.
            while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t' && text_[at_] != '>' &&
                   !(text_[at_] == '.' && (at_ + 1 == text_.size() || text_[at_ + 1] == '\n' ||
                                          text_[at_ + 1] == '\r' || text_[at_ + 1] == ' ')))
                term.value += text_[at_++];
            return !term.value.empty();
        }
        if (take('"')) {
            term.kind = TermKind::Literal;
            if (!read_until('"', term.value)) return false;
            // A tag takes letters, digits and hyphens; a datatype needs "^^<" and then an IRI up
            // to '>'.
            if (take('@')) {
                while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-'))
                    term.language += text_[at_++];
            } else if (take('^')) {
                return take('^') && take('<') && read_until('>', term.datatype);
            }
            return true;
        }
        // Any other start fails, including single-quoted literals and prefixed names.
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Backtracking search for a bijection between the blank nodes of two
// equally long lists of triples under which both lists hold the same triples.
class IsomorphismSearch {
public:
    // Only references to the lists are kept, so they must outlive the search; used_ marks
    // right-hand triples already paired.
    IsomorphismSearch(const std::vector<ShapedTriple>& left, const std::vector<ShapedTriple>& right)
        : left_(left), right_(right), used_(right.size(), false) {}

    // Lists of different lengths cannot be paired one to one.
    bool run() { return left_.size() == right_.size() && match(0); }

private:
    // Tries each unused right triple of the same shape whose labels bind consistently, then
    // recurses. The maps are copied first and restored after every failed try, because bind may
    // add some pairs before it fails.
    bool match(std::size_t index) {
        if (index == left_.size()) return true;
        const ShapedTriple& a = left_[index];
        for (std::size_t j = 0; j < right_.size(); ++j) {
            if (used_[j] || right_[j].shape != a.shape) continue;
            auto saved_forward = forward_;
            auto saved_backward = backward_;
            if (bind(a.blank_nodes, right_[j].blank_nodes)) {
                used_[j] = true;
                if (match(index + 1)) return true;
                used_[j] = false;
            }
            forward_ = std::move(saved_forward);
            backward_ = std::move(saved_backward);
        }
        return false;
    }

    // At each position, either both labels are new and get paired in both directions, or both must
    // already be paired with each other. A label paired elsewhere on either side fails, which
    // keeps the mapping one to one.
    bool bind(const std::vector<std::string>& from, const std::vector<std::string>& to) {
        for (std::size_t i = 0; i < from.size(); ++i) {
            const auto f = forward_.find(from[i]);
            const auto b = backward_.find(to[i]);
            if (f != forward_.end() || b != backward_.end()) {
                if (f == forward_.end() || b == backward_.end() || f->second != to[i] || b->second != from[i])
                    return false;
                continue;
            }
            forward_.emplace(from[i], to[i]);
            backward_.emplace(to[i], from[i]);
        }
        return true;
    }

    const std::vector<ShapedTriple>& left_;
    const std::vector<ShapedTriple>& right_;
    std::vector<bool> used_;
    std::map<std::string, std::string> forward_, backward_;
};

// Triples without blank nodes are compared as plain sets of text. Only the others go to the
// backtracking search, which keeps it small.
bool isomorphic(const std::set<ShapedTriple>& left, const std::set<ShapedTriple>& right) {
    std::vector<ShapedTriple> left_blank, right_blank;
    std::set<std::string> left_ground, right_ground;
    for (const auto& t : left) {
        if (t.blank_nodes.empty()) left_ground.insert(t.shape); else left_blank.push_back(t);
    }
    for (const auto& t : right) {
        if (t.blank_nodes.empty()) right_ground.insert(t.shape); else right_blank.push_back(t);
    }
    return left_ground == right_ground && IsomorphismSearch(left_blank, right_blank).run();
}

struct Counts {
    int passed = 0, failed = 0, skipped = 0;
};

// An empty view means "not skipped", so each reason in kSkipped must be non-empty.
std::string_view skip_reason(std::string_view name) {
    for (const SkippedTest& skipped : kSkipped) {
        if (skipped.name == name) return skipped.reason;
    }
    return {};
}

// Returns an explanation when the test fails.
std::optional<std::string> run_test(const std::string& suite_dir, const TestRow& row) {
    const auto input = read_file(suite_dir + "/" + row.action);
    if (!input) return "cannot read " + row.action;
    std::set<ShapedTriple> actual;
    // Every emitted triple is shaped into a set, so duplicate triples collapse, as in the expected
    // graph.
    auto parsed = tarnquill::turtle::parse_turtle(
        *input, [&actual](const Term& s, const Term& p, const Term& o) { actual.insert(shape_triple(s, p, o)); },
        row.base);
    // Negative syntax tests pass only if parsing fails; any triples emitted before the error are
    // ignored.
    if (row.type == "negative-syntax") {
        if (parsed) return std::string("parsed, but must fail");
        return std::nullopt;
    }
    if (!parsed) return "failed: " + parsed.error().display();
    if (row.type == "positive-syntax") return std::nullopt;
    const auto expected_text = read_file(suite_dir + "/" + row.result);
    if (!expected_text) return "cannot read " + row.result;
    std::set<ShapedTriple> expected;
    if (!NTriplesReader(*expected_text).read(expected)) return "cannot read the expected triples of " + row.result;
    const bool same = isomorphic(actual, expected);
    // A negative eval test passes only when the graphs differ.
    if (row.type == "negative-eval") return same ? std::optional<std::string>("graphs must differ") : std::nullopt;
    if (same) return std::nullopt;
    // Both graphs are listed in the sets' order of shape text, with blank nodes shown as "_:?".
    std::string explanation = "graph differs; got:\n";
    for (const auto& t : actual) explanation += "    " + t.shape + "\n";
    explanation += "  expected:\n";
    for (const auto& t : expected) explanation += "    " + t.shape + "\n";
    return explanation;
}

}  // namespace

int main() {
    // The macro names the directory holding one subdirectory per suite.
    const std::string root = TARNQUILL_CONFORMANCE_DIR;
    std::map<std::string, Counts> counts;
    int failures = 0;
    for (const std::string suite : {"turtle", "turtle-star"}) {
        const std::string dir = root + "/" + suite;
        const auto rows = read_manifest(dir + "/tests.tsv");
        // A missing or empty manifest ends the run with status 1 before any summary is printed.
        if (rows.empty()) {
            std::cout << "cannot read " << dir << "/tests.tsv\n";
            return 1;
        }
        for (const TestRow& row : rows) {
            // Counts are keyed by suite and test type, and std::map prints them sorted by that
            // key.
            Counts& count = counts[suite + " " + row.type];
            if (const std::string_view reason = skip_reason(row.name); !reason.empty()) {
                ++count.skipped;
                std::cout << "SKIP " << suite << " " << row.name << ": " << reason << "\n";
                continue;
            }
            if (auto failure = run_test(dir, row)) {
                ++count.failed;
                ++failures;
                std::cout << "FAIL " << suite << " " << row.name << " (" << row.type << "): " << *failure << "\n";
            } else {
                ++count.passed;
            }
        }
    }
    for (const auto& [type, count] : counts) {
        std::cout << type << ": " << count.passed << " passed, " << count.failed << " failed, " << count.skipped
                  << " skipped\n";
    }
    // Skipped tests never count as failures.
    return failures == 0 ? 0 : 1;
}
