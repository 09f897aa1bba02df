/*
 * Formats trace lines and passes each to an optional observer, then to a sink or a file
 * descriptor. The state is built once at first use, when the environment and the observer are
 * looked up; later changes to those variables have no effect. The observer runs before the output
 * lock is taken, while the sink and the stream are used under it. Warnings skip the on/off switch,
 * and notes go to the observer alone.
 */
#include "platform/DebugOutput.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace plat
{

namespace
{

using LineObserverT = void (*)(const char* line);

struct DebugStateT
{
    std::mutex lock;
    DebugSinkT sink;
    int fd = STDERR_FILENO;
    std::atomic<bool> enabled{true};
    LineObserverT observer = nullptr;

    DebugStateT()
    {
        // Searches the symbols loaded in the process by name; null when no one exports the
        // function, which turns the observer off for good.
        observer = reinterpret_cast<LineObserverT>(::dlsym(RTLD_DEFAULT, DEBUG_LINE_OBSERVER));
        const char* flag = std::getenv("ORLA_DEBUG");
        if (flag != nullptr && std::strcmp(flag, "0") == 0) {
            enabled = false;
        }
        const char* file = std::getenv("ORLA_DEBUG_LOG");
        if (file != nullptr && file[0] != '\0') {
            const int f = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
            // If the log file cannot be opened, output stays on stderr.
            if (f >= 0) {
                fd = f;
            }
        }
    }
};

DebugStateT& state()
{
    // Never destroyed: threads may still trace while statics are torn down.
    static DebugStateT* s_state = new DebugStateT;
    return *s_state;
}

void writeAllToFd(int fd, const char* data, size_t size)
{
    // A write may take only part of the data, so the loop goes on with the rest. An interrupted
    // write is repeated; another error drops what is left, as there is nowhere to report it.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

std::string formatLine(const char* source, const char* category, const char* format, va_list args)
{
    std::string line = "[";
    line += category != nullptr ? category : "";
    line += "] ";
    line += source != nullptr ? source : "";
    line += ": ";

    char buffer[512];
    va_list copy;
    // Formatting uses up an argument list, so the first try works on a copy and leaves args for
    // the second pass.
    va_copy(copy, args);
    if (format == nullptr)
        format = "";
    const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    // The result excludes the closing null: 511 characters fit the buffer, 512 do not and are
    // formatted again at full size.
    if (n >= static_cast<int>(sizeof buffer)) {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), format, args);
        big.resize(static_cast<size_t>(n));
        line += big;
    } else if (n > 0) {
        line.append(buffer, static_cast<size_t>(n));
    }
    // One entry is one line, whatever the message holds.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

} // namespace

void debugOutputV(const char* source, const char* category, const char* format, va_list args)
{
    DebugStateT& st = state();
    const bool enabled = st.enabled.load(std::memory_order_relaxed);
    // Leaves before any formatting when no one would receive the line.
    if (!enabled && st.observer == nullptr) {
        return;
    }
    std::string line = formatLine(source, category, format, args);
    if (st.observer != nullptr) {
        st.observer(line.c_str());
    }
    if (!enabled) {
        return;
    }

    // Held during the sink call too, which is what serialises sinks. The mutex is not recursive,
    // so a sink must not trace or set another sink.
    std::lock_guard<std::mutex> guard(st.lock);
    if (st.sink) {
        st.sink(line);
        return;
    }
    line.push_back('\n');
    writeAllToFd(st.fd, line.data(), line.size());
}

void debugOutput(const char* source, const char* category, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    debugOutputV(source, category, format, args);
    va_end(args);
}

void userWarning(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string line = "Orla: warning: ";
    // A warning is cut at 511 characters; the length returned for a longer one counts text that is
    // not in the buffer.
    if (n > 0)
        line.append(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    DebugStateT& st = state();
    if (st.observer != nullptr)
        st.observer(line.c_str());
    std::lock_guard<std::mutex> guard(st.lock);
    if (st.sink) {
        st.sink(line);
        return;
    }
    line.push_back('\n');
    // Written to stderr itself, not to st.fd, which may be the log file.
    writeAllToFd(STDERR_FILENO, line.data(), line.size());
}

void setDebugOutputEnabled(bool enabled)
{
    state().enabled.store(enabled);
}

bool isDebugOutputEnabled()
{
    return state().enabled.load();
}

void setDebugSink(DebugSinkT sink)
{
    DebugStateT& st = state();
    std::lock_guard<std::mutex> guard(st.lock);
    st.sink = std::move(sink);
}

bool hasDebugLineObserver()
{
    return state().observer != nullptr;
}

void debugNote(const char* source, const char* format, ...)
{
    DebugStateT& st = state();
    if (st.observer == nullptr)
        return;
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(source, "note", format, args);
    va_end(args);
    st.observer(line.c_str());
}

} // namespace plat
