#pragma once
#include <cstdarg>
#include <functional>
#include <string>

// The platform's debug output: one line per call,
//   "[category] source: message"
// written to stderr, or appended to the file named by ORLA_DEBUG_LOG when that
// variable is set at the first call. Lines from several threads never
// interleave. Output starts enabled unless ORLA_DEBUG is "0".
//
// Like every static of this static library, the on/off switch and the sink
// exist once per library that links it; set them in the copy you test.
namespace plat
{

void debugOutput(const char* source, const char* category, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void debugOutputV(const char* source, const char* category, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// A line for the person running the program, "Orla: warning: message": on
// stderr whatever ORLA_DEBUG and ORLA_DEBUG_LOG say (to the sink when one is
// set). For faults the user must act on, such as settings that cannot be saved.
void userWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

void setDebugOutputEnabled(bool enabled);
bool isDebugOutputEnabled();

// Receives each finished line (without the newline) in place of the stream.
// Calls are serialised, so a sink needs no lock of its own. An empty function
// restores the stream.
using DebugSinkT = std::function<void(const std::string& line)>;
void setDebugSink(DebugSinkT sink);

// Each shared library keeps its own copy of this file's state (hidden
// visibility), so a sink set in one copy never sees the others' lines. A
// program that must watch every copy's lines (the starter's script waits on
// them) exports a function of this name,
//   extern "C" void orlaDebugLineObserver(const char* line);
// which each copy finds once and hands every finished line, warnings and
// notes included, also while output is off or goes to a file. Called on the
// tracing thread, outside the output lock; it must not trace itself.
inline constexpr const char* DEBUG_LINE_OBSERVER = "orlaDebugLineObserver";
bool hasDebugLineObserver();

// A line for the observer only, never written out: "[note] source: message".
// Nothing happens (not even the formatting) without an observer.
void debugNote(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace plat
