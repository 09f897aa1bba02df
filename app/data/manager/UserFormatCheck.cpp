#include "app/data/manager/UserFormatCheck.h"

#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/FormatEntryT.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/FixStringT.h"

namespace
{
constexpr TEXT_ID FORMAT_REFUSED_TITLE = 23775;
// The lines after the file's name: not readable, no point line.
constexpr TEXT_ID FORMAT_UNREADABLE_LINES[] = {23776, 23777};
constexpr TEXT_ID FORMAT_NO_POINT_LINE_LINES[] = {23778, 23779};
// The export writes a record's line from a line of kind 1 with the record
// line type (1) or the default line type (7); the record header (2) and the
// program line (3) are written only ahead of such a line, the file's header
// and footer (4, 5) once a file. Kinds 2 and 3 are not export lines.
constexpr std::uint8_t EXPORT_LINE_KIND = 1;
constexpr std::uint8_t RECORD_LINE_TYPE = 1;
constexpr std::uint8_t DEFAULT_LINE_TYPE = 7;

bool writesRecordLine(const FormatLineT& line)
{
    // A line without text is never looked up.
    return line.key.kind == EXPORT_LINE_KIND && line.hasText() &&
           (line.key.type == RECORD_LINE_TYPE || line.key.type == DEFAULT_LINE_TYPE);
}

FixStringT textOf(TEXT_ID id)
{
    FixStringT text;
    text.loadText(id);
    return text;
}

FixStringT wideText(const std::u16string& text)
{
    FixStringT out;
    out.assignWide(text.c_str());
    return out;
}

const TEXT_ID* linesOf(userformatcheck::FaultT fault)
{
    return fault == userformatcheck::FAULT_NO_POINT_LINE ? FORMAT_NO_POINT_LINE_LINES : FORMAT_UNREADABLE_LINES;
}
} // namespace

namespace userformatcheck
{
FaultT check(std::int32_t position)
{
    if (position < FormatListC::FIRST_USER_POSITION)
        return FAULT_NONE;
    {
        FormatListC list(false);
        if (list.selectFormat(position) != 1)
            return FAULT_UNREADABLE;
    }
    // Read and parsed now, unless it is the loaded one.
    FormatListC loaded(true);
    if (!FormatListC::isUserFormatLoaded() || FormatListC::getLoadedPosition() != position)
        return FAULT_UNREADABLE;
    CFormat& format = CFormat::instance();
    for (std::uint16_t i = 0; i < format.getLineCount(); ++i)
    {
        const FormatLineT* line = format.getLine(i);
        if (line != nullptr && writesRecordLine(*line))
            return FAULT_NONE;
    }
    return FAULT_NO_POINT_LINE;
}

std::u16string fileName(std::int32_t position)
{
    char16_t path[FormatEntryT::PATH_SIZE] = {};
    FormatListC list(false);
    list.getFormatPath(position, path, FormatEntryT::PATH_SIZE);
    const std::u16string whole(path);
    const std::size_t slash = whole.find_last_of(u"\\/");
    return slash == std::u16string::npos ? whole : whole.substr(slash + 1);
}

FormatRefusedBoxC::FormatRefusedBoxC(const std::u16string& file, FaultT fault)
    : IndividualMsgBoxC(textOf(FORMAT_REFUSED_TITLE), wideText(file), textOf(linesOf(fault)[0]),
                        textOf(linesOf(fault)[1]), FixStringT(), FixStringT())
{
}

void showRefusedBox(const std::u16string& file, FaultT fault)
{
    FormatRefusedBoxC box(file, fault);
    box.run();
}

bool checkOrTell(std::int32_t position)
{
    const FaultT fault = check(position);
    if (fault == FAULT_NONE)
        return true;
    showRefusedBox(fileName(position), fault);
    return false;
}
} // namespace userformatcheck
