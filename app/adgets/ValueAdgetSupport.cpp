#include "app/adgets/ValueAdgetSupport.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/adgets/editors/EditorFramework.h"
#include "app/framework/DevFacade.h"
#include "app/framework/EditorIC.h"
#include "app/framework/LeafAdgC.h"
#include "platform/CoreTypes.h"

namespace vadg
{
std::int16_t statusOr(unsigned short id, std::int16_t fallback)
{
    short value = 0;
    return devGetStatus(id, value) == 0 ? value : fallback;
}

void print(FixStringT& out, const char* format, ...)
{
    char buffer[256] = {};
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    buffer[FixStringT::MAX_LENGTH] = '\0';
    out.assignNarrow(buffer);
}

void printValue(FixStringT& out, const char* format, double value)
{
    char text[256] = {};
    std::snprintf(text, sizeof text, format, value);
    if (std::signbit(value))
    {
        // Compared as printed, so the rounding is the format's own.
        char negativeZero[256] = {};
        std::snprintf(negativeZero, sizeof negativeZero, format, -0.0);
        if (std::strcmp(text, negativeZero) == 0)
            std::snprintf(text, sizeof text, format, 0.0);
    }
    text[FixStringT::MAX_LENGTH] = '\0';
    out.assignNarrow(text);
}

void appendSuffix(FixStringT& text, const FixStringT& suffix)
{
    text.append(suffix);
}

bool isBeingEdited(const LeafAdgC& adget)
{
    return adget.getWidget() != nullptr && !adget.isWidgetFocused() && getCurrentEditAdget() == &adget;
}

void displayText(const LeafAdgC& adget, const FixStringT& refreshed, std::int32_t width, FixStringT& out)
{
    EditorIC* editor = getCurrentEditor();
    if (editor != nullptr && getCurrentEditAdget() == &adget)
    {
        out.assign(editor->getText());
        return;
    }
    char narrow[FixStringT::MAX_LENGTH + 2] = {};
    if (!refreshed.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    if (width < 0)
        width = 0;
    print(out, "%*.*s", static_cast<int>(width), static_cast<int>(width), narrow);
}

void narrowWithoutSuffix(const FixStringT& text, const FixStringT& suffix, char* out, std::uint32_t size)
{
    if (!text.toNarrow(out, size))
    {
        // A character outside 8 bits: keep what comes before it.
        std::uint32_t i = 0;
        for (; i + 1 < size && i < text.length() && text.data()[i] < 256; ++i)
            out[i] = static_cast<char>(text.data()[i]);
        out[i] = '\0';
    }
    char narrowSuffix[FixStringT::MAX_LENGTH + 2] = {};
    if (suffix.isEmpty() || !suffix.toNarrow(narrowSuffix, sizeof narrowSuffix))
        return;
    if (char* at = std::strstr(out, narrowSuffix))
        *at = '\0';
}

double readDecimal(const char* begin, const char* end)
{
    FixStringT part;
    char buffer[FixStringT::MAX_LENGTH + 1] = {};
    const std::size_t n = static_cast<std::size_t>(end - begin) < FixStringT::MAX_LENGTH
                              ? static_cast<std::size_t>(end - begin)
                              : FixStringT::MAX_LENGTH;
    std::memcpy(buffer, begin, n);
    part.assignNarrow(buffer);
    return part.toDouble();
}

std::int32_t readInteger(const char* begin, const char* end)
{
    FixStringT part;
    char buffer[FixStringT::MAX_LENGTH + 1] = {};
    const std::size_t n = static_cast<std::size_t>(end - begin) < FixStringT::MAX_LENGTH
                              ? static_cast<std::size_t>(end - begin)
                              : FixStringT::MAX_LENGTH;
    std::memcpy(buffer, begin, n);
    part.assignNarrow(buffer);
    return part.toInt();
}

bool isValidValue(double value)
{
    return value < INVALID_DOUBLE;
}
} // namespace vadg
