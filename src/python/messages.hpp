// Every text the extension module raises or reports, in one place.
#pragma once

#include <string_view>

namespace tarnquill::python::messages {

// Conversion of intents.
inline constexpr std::string_view unsupported_intent_type = "unsupported Python type for intent";
inline constexpr std::string_view dict_changed_size = "dictionary changed size during iteration";
inline constexpr std::string_view dict_keys_changed = "dictionary keys changed during iteration";
// Appended by the interpreter to "maximum recursion depth exceeded".
inline constexpr const char* recursion_to_json = " while converting an intent";
inline constexpr const char* recursion_from_json = " while converting a result";

// Module start-up.
inline constexpr const char* class_init_failed = "An error occurred while initializing class PyEngine";
inline constexpr std::string_view append_all_failed = "could not append __name__ to __all__";

// Argument conversion: the note names the parameter, "while processing 'path'".
inline constexpr std::string_view while_processing_before = "while processing '";
inline constexpr std::string_view while_processing_after = "'";

// Borrowing an engine.
inline constexpr const char* already_mutably_borrowed = "Already mutably borrowed";

// Reading a file by path, for a failure that has no system error code.
inline constexpr std::string_view path_has_nul = "path contains an interior NUL byte";
// Around the code after the system's message for it: "... (os error 2)".
inline constexpr std::string_view os_error_before = " (os error ";
inline constexpr std::string_view os_error_after = ")";

// The internal-failure exception and its report.
inline constexpr const char* internal_failure_name = "tarnquill.InternalFailure";
inline constexpr const char* internal_failure_doc =
    "Raised when native code of tarnquill fails one of its internal invariants.\n"
    "\n"
    "It derives from BaseException, not Exception, because such a failure is a\n"
    "fault of the extension rather than of the caller's input: like SystemExit\n"
    "it is not caught by an ordinary `except Exception` handler and normally\n"
    "ends the program. Its only argument is the failure's message.";
inline constexpr std::string_view internal_failure_generic = "internal failure in native code";
// The report on stderr: "tarnquill: internal failure at {file}:{line} in
// {function}: {message}", or without the place when it is not known.
inline constexpr std::string_view internal_failure_report = "tarnquill: internal failure";

}  // namespace tarnquill::python::messages
