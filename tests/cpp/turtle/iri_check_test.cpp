/*
 * Checks resolve_iri, which resolves a reference against an optional base and reports a message on
 * failure. The resolved helper turns each outcome into one string, so a success and an error
 * compare alike with EXPECT_EQ. The three tests cover the RFC 3986 resolution examples, absolute
 * IRIs checked with no base, and relative references whose first segment holds a colon.
 */
#include <gtest/gtest.h>

#include "turtle/iri_check.hpp"

namespace tarnquill::turtle {
namespace {

// Returns what resolve_iri wrote into out on success, or "error: " plus its message, so each table
// row holds either outcome as a plain string.
std::string resolved(std::string_view reference, std::optional<std::string_view> base) {
    std::string out;
    auto result = resolve_iri(reference, base, out);
    return result ? out : "error: " + result.error();
}

// The examples of RFC 3986, section 5.4, against its base.
TEST(ResolveIri, ReferenceResolutionExamples) {
    // The base has a three-segment path ending in ';p' and a query, so the rows exercise merging,
    // dot-segment removal, clamping at the root ('../../../g' still gives '/g') and keeping the
    // base query ('?y' replaces it, '' keeps it).
    constexpr std::string_view base = "http://a/b/c/d;p?q";
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"g:h", "g:h"},
        {"g", "http://a/b/c/g"},
        {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},
        {"//g", "http://g"},
        {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},
        {"#s", "http://a/b/c/d;p?q#s"},
        {"g#s", "http://a/b/c/g#s"},
        {"g?y#s", "http://a/b/c/g?y#s"},
        {";x", "http://a/b/c/;x"},
        {"g;x", "http://a/b/c/g;x"},
        {"g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},
        {"./", "http://a/b/c/"},
        {"..", "http://a/b/"},
        {"../", "http://a/b/"},
        {"../g", "http://a/b/g"},
        {"../..", "http://a/"},
        {"../../", "http://a/"},
        {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},
        {"../../../../g", "http://a/g"},
        {"/./g", "http://a/g"},
        {"/../g", "http://a/g"},
        {"g.", "http://a/b/c/g."},
        {".g", "http://a/b/c/.g"},
        {"g..", "http://a/b/c/g.."},
        {"..g", "http://a/b/c/..g"},
        {"./../g", "http://a/b/g"},
        {"./g/.", "http://a/b/c/g/"},
        {"g/./h", "http://a/b/c/g/h"},
        {"g/../h", "http://a/b/c/h"},
        {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "http://a/b/c/y"},
        {"g?y/./x", "http://a/b/c/g?y/./x"},
        {"g#s/../x", "http://a/b/c/g#s/../x"},
        {"http:g", "http:g"},
    };
    for (const auto& [reference, target] : cases) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(resolved(reference, base), target);
    }
    // A base with an authority but an empty path merges 'x' into '/x', so a slash is added rather
    // than joining to nothing.
    EXPECT_EQ(resolved("x", "http://a"), "http://a/x");
}

// Without a base each input must be absolute and is only checked, not normalized: the first row
// keeps its './'.
TEST(ResolveIri, ChecksAbsoluteIrisWithoutBase) {
    // A scheme must start with a letter, so '1a:b' fails. In 'a:b@c:d' the 'a:b' before '@' is
    // user info and only the port 'd' is faulty. In brackets, a doubled '::', nine groups, an
    // octet of 256 or an IPv4 part with a leading zero each fail as IPv6 syntax.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"http://example.org/a/./b?q#f", "http://example.org/a/./b?q#f"},
        {"urn:isbn:1", "urn:isbn:1"},
        {"http://user:pw@h:80/p", "http://user:pw@h:80/p"},
        {"http://[::1]:8080/", "http://[::1]:8080/"},
        {"http://[2001:db8::7:1.2.3.4]/", "http://[2001:db8::7:1.2.3.4]/"},
        {"http://[v7.x:y]/", "http://[v7.x:y]/"},
        {"http://\xc3\xa9.example/\xe2\x82\xac?\xee\x80\x80", "http://\xc3\xa9.example/\xe2\x82\xac?\xee\x80\x80"},
        {"http://a/%7e", "http://a/%7e"},
        {"Person", "error: No scheme found in an absolute IRI"},
        {":x", "error: No scheme found in an absolute IRI"},
        {"1a:b", "error: No scheme found in an absolute IRI"},
        {"http://a/\xee\x80\x80", "error: Invalid IRI code point '\xee\x80\x80'"},
        {"http://a/b#c#d", "error: Invalid IRI code point '#'"},
        {"http://a/[x]", "error: Invalid IRI code point '['"},
        {"http://a:b@c:d/", "error: Invalid character 'd'"},
        {"http://a_b%2x/", "error: Invalid IRI percent encoding '%2x'"},
        {"http://a\xee\x80\x80/", "error: Invalid character '\xee\x80\x80' in host"},
        {"http://a\xc2\xa0/", "http://a\xc2\xa0/"},
        {"http://[::1/", "error: Invalid character '[' in host"},
        {"http://[::1]x/", "error: Invalid character 'x' in host"},
        {"http://[1::2::3]/", "error: Invalid host IP (invalid IPv6 address syntax)"},
        {"http://[1.2.3.256]/", "error: Invalid host IP (invalid IPv6 address syntax)"},
        {"http://[::1.2.3.04]/", "error: Invalid host IP (invalid IPv6 address syntax)"},
        {"http://[1:2:3:4:5:6:7:8:9]/", "error: Invalid host IP (invalid IPv6 address syntax)"},
    };
    for (const auto& [reference, target] : cases) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(resolved(reference, std::nullopt), target);
    }
    // With a base, an absolute reference still loses its dot segments, so '/.//x' becomes '//x'. A
    // path starting with '//' would read as an authority, so the result is refused.
    EXPECT_EQ(resolved("a:/.//x", "http://e/"), "error: An IRI path is not allowed to start with //");
}

// A relative reference (no scheme, no authority) may hold no ':' before its
// first '/': there it would end a scheme. The first faulty character is reported.
TEST(ResolveIri, RelativeReferenceWithAColonInItsFirstSegment) {
    // Only the first faulty character is reported: in 'a%zz:b' the bad escape precedes the colon.
    // The underscore in 'ht_tp' keeps it from being a scheme, so its ':' counts as part of the
    // first segment. An encoded '%3A', or a colon after '/', '?', '#' or inside a '//' authority,
    // is accepted.
    constexpr std::string_view base = "http://a/b/c/d;p?q";
    const std::pair<std::string_view, std::string_view> cases[] = {
        {":x", "error: Invalid IRI code point ':'"},
        {"ht_tp://h/p", "error: Invalid IRI code point ':'"},
        {"1a:b", "error: Invalid IRI code point ':'"},
        {"g:h", "g:h"},
        {"a%zz:b", "error: Invalid IRI percent encoding '%zz'"},
        {"a[:b", "error: Invalid IRI code point '['"},
        {"./:x", "http://a/b/c/:x"},
        {"g/h:i", "http://a/b/c/g/h:i"},
        {"/g:h", "http://a/g:h"},
        {"%3Ax", "http://a/b/c/%3Ax"},
        {"?x:y", "http://a/b/c/d;p?x:y"},
        {"#x:y", "http://a/b/c/d;p?q#x:y"},
        {"//h:80/p:q", "http://h:80/p:q"},
    };
    for (const auto& [reference, target] : cases) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(resolved(reference, base), target);
    }
}

}  // namespace
}  // namespace tarnquill::turtle
