/*
 * Carries out the format, alignment and language commands that are answered at once, either with a
 * line built in the shared output buffer or with a reply code. Selecting or erasing a format also
 * fills one static record, which getCurrentFormatRecord hands out by reference, so its contents
 * change with the next such command. The erasing functions work inside a block under a busy guard
 * and answer after that guard is gone.
 */
#include "app/online/SerialSetupCommands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/DisplayContextIC.h"
#include "app/framework/LanguageManagerC.h"
#include "app/online/SerialCommandParser.h"
#include "app/exchange/serial/SerialJobList.h"
#include "app/storage/FSR3dAlignmentSegmentIteratorC.h"
#include "app/storage/FSR3dItemC.h"
#include "app/storage/FSTypes.h"
#include "platform/FileSystem.h"
#include "platform/FindFileC.h"

namespace
{
CurrentFormatT s_currentFormat;

void sendText(const char* text)
{
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s", text);
    writeOutputLine();
}

// The current-format record filled from entry n of the list, and its line.
void reportCurrentFormat(const FormatListC& formats, std::int32_t n)
{
    formats.getFormatName(n, s_currentFormat.name, sizeof s_currentFormat.name);
    s_currentFormat.kind = formats.getFormatKind(n);
    s_currentFormat.order = formats.getFormatContent(n);
    std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d,%d,%d", s_currentFormat.name, static_cast<int>(n),
                  static_cast<int>(s_currentFormat.kind), static_cast<int>(s_currentFormat.order));
    writeOutputLine();
}

void markFullRedraw()
{
    if (DisplayContextIC* dc = DisplayContextIC::instance())
        dc->setFullRedraw();
}
} // namespace

const CurrentFormatT& getCurrentFormatRecord()
{
    return s_currentFormat;
}

void reportFormatName(std::int32_t n)
{
    FormatListC formats(false);
    char name[FormatEntryT::NAME_SIZE] = {};
    // An extra index leaves the name empty, so the computer gets an empty line, not a reply code.
    if (!formats.isExtraIndex(n))
        formats.getFormatName(n, name, sizeof name);
    sendText(name);
}

void selectFormatByCommand(std::int32_t n)
{
    FormatListC formats(false);
    // The extra-index test comes first and keeps such an index away from selectFormat, where only
    // a result of 1 counts as success.
    if (formats.isExtraIndex(n) || formats.selectFormat(n) != 1)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    reportCurrentFormat(formats, n);
}

void eraseFormatByCommand(std::int32_t n)
{
    // Stays false unless all checks pass and the delete returns 1. With 40 entries n may be at
    // most 38, because entry 39 is the placeholder.
    bool deleted = false;
    {
        BusyStateGuardC busy;
        FormatListC formats(false);
        // Built-in formats and the placeholder at the end are no files.
        if (FormatListC::isUserFormatIndex(n) && n < formats.getFormatCount() - 1 &&
            formats.getFormatKind(n) == FormatEntryT::KIND_USER)
            deleted = formats.deleteFormatFile(n) == 1;
    }
    if (!deleted)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    // A second list object is built after the delete, so the line reports entry n from the new
    // list and not from the one used for deleting.
    FormatListC formats(false);
    reportCurrentFormat(formats, n);
}

void eraseAllFormatFiles()
{
    // Starts true, so a folder without matching files is answered with reply 0.
    bool deleted = true;
    {
        BusyStateGuardC busy;
        const char16_t* folder = devGetFormatsFilePath();
        const std::u16string base = folder != nullptr ? folder : u"";
        // The names first: deleting while searching would move the search.
        std::vector<std::u16string> files;
        plat::FindFileC find;
        plat::FindDataT found;
        // An empty base skips the search altogether; otherwise the pattern would become "\*.frt"
        // and look in the root folder.
        for (bool more = !base.empty() && find.findFirst(base + u"\\*.frt", found) == plat::Rc::Ok; more;
             more = find.findNext(found) == plat::Rc::Ok)
            if ((found.attributes & plat::FA_DIRECTORY) == 0)
                files.push_back(base + u"\\" + found.name);
        find.close();
        for (const std::u16string& path : files)
            deleted = devDeleteFile(path.c_str(), true) == 0 && deleted;
        FormatListC formats(false);
        // A selected user format may have been among the deleted files; the selection is reset
        // when it is no longer usable.
        if (FormatListC::isUserFormatIndex(formats.getSelectedFormatIndex()) &&
            !formats.isFormatUsable(formats.getSelectedFormatIndex()))
            formats.resetSelection();
    }
    sendReplyCode(deleted ? SERIAL_REPLY_OK : SERIAL_REPLY_REJECTED);
}

void eraseAlignmentByCommand()
{
    const char* argument = getSerialNameArgument();
    char name[FS_TEXT_CAPACITY] = {};
    if (argument != nullptr)
        std::snprintf(name, sizeof name, "%s", argument);
    {
        BusyStateGuardC busy;
        if (argument != nullptr)
            deleteAlignmentJob(name, sizeof name);
        // Done with or without a name argument.
        releaseSerialMemoryFullMark();
    }
    FSR3dAlignmentSegmentIteratorC segments;
    segments.setUnflaggedOnly(1);
    // Success is judged by what is left, not by a result of the delete: an alignment that cannot
    // be opened, or that opens with no segments, counts as gone.
    if (argument != nullptr && !(segments.open(name) && segments.getCount() > 0))
    {
        std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,0", name);
        writeOutputLine();
        return;
    }
    // Segments left (or no name): the computer is not left waiting.
    sendReplyCode(SERIAL_REPLY_REJECTED);
}

void reportSelectedLanguage()
{
    LanguageManagerC* languages = LanguageManagerC::getInstance();
    LanguageDescT selected;
    if (languages == nullptr || !languages->getSelectedLanguage(selected))
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    std::vector<LanguageDescT> list;
    languages->getLanguageList(list, true);
    // Languages are matched by path, and the number sent counts from 1: a match at index 2 is
    // reported as 3.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (std::strcmp(list[i].path, selected.path) == 0)
        {
            std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d", list[i].name, static_cast<int>(i + 1));
            writeOutputLine();
            return;
        }
    sendReplyCode(SERIAL_REPLY_REJECTED);
}

void selectLanguageByCommand(std::int32_t n)
{
    LanguageManagerC* languages = LanguageManagerC::getInstance();
    if (languages == nullptr)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    std::vector<LanguageDescT> list;
    languages->getLanguageList(list, true);
    // With five languages 1 to 5 pass, and n = 1 picks list[0]. The check must precede the
    // subtraction and the index below.
    if (n < 1 || n > static_cast<std::int32_t>(list.size()))
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        return;
    }
    const LanguageDescT chosen = list[static_cast<std::size_t>(n - 1)];
    // The language is loaded only after it was made current.
    if (languages->setCurrentLanguage(chosen) && languages->loadSelectedLanguage())
    {
        std::snprintf(outputLineBuffer(), OUTPUT_LINE_SIZE, "%s,%d", chosen.name, static_cast<int>(n));
        writeOutputLine();
    }
    else
        sendReplyCode(SERIAL_REPLY_REJECTED);
    // Also reached when the load failed, since the current language may have been changed by then;
    // the early returns above skip it.
    markFullRedraw();
}
