/*
 * Feeds received lines to an alignment importer and answers each with a reply code. onSerialLine
 * first looks for an end marker, then lets takeLine check, scan and process the line. A rejected
 * line leaves the transfer running; only an end marker or the element limit finishes it.
 */
#include "app/online/AlnRcvDlgC.h"

#include <cstring>
#include <string>

#include "app/exchange/alignment/ImportAlnObjC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/framework/NopCmdC.h"
#include "app/online/AlnMsgMaxNumOfSegsReachedDlgC.h"
#include "app/exchange/serial/SerialHandshake.h"

namespace
{
const char ALNRCV_END_OF_TEXT = 0x1A;
} // namespace

AlnRcvDlgC::AlnRcvDlgC() : SerialTransferDlgC(DIALOG_ID, false, false), m_importer(std::make_unique<ImportAlnObjC>())
{
    sendReplyCode(SERIAL_REPLY_OK);
}

AlnRcvDlgC::~AlnRcvDlgC() = default;

bool AlnRcvDlgC::isEndMarker(const char* line)
{
    return line[0] == ALNRCV_END_OF_TEXT || std::strncmp(line, "Z,", 2) == 0 || isCancelLine(line) ||
           (line[0] == SERIAL_NAK && line[1] == ',');
}

int AlnRcvDlgC::takeLine(const char* line)
{
    if (!verifyLineChecksum(line))
        return SERIAL_REPLY_REJECTED;
    // Every word ends in a blank, the last one too.
    std::string text(line);
    // "A B" becomes "A B "; a line already ending in a blank, or an empty one, stays as it is.
    if (!text.empty() && text.back() != ' ')
        text.push_back(' ');
    if (!m_importer->scanLine(text.c_str()))
        return SERIAL_REPLY_REJECTED;
    if (m_importer->processLine())
        return SERIAL_REPLY_OK;
    // A processing failure has two meanings: at the limit the transfer must end, otherwise just
    // this line is refused.
    return m_importer->isLimitReached() ? SERIAL_REPLY_JOB_FAILED : SERIAL_REPLY_REJECTED;
}

void AlnRcvDlgC::onSerialLine(const char* line, CommandC*& command)
{
    // Once finished, a further line only yields the end command again, with no second reply.
    if (m_finished || isEndMarker(line))
    {
        if (!m_finished)
            sendReplyCode(SERIAL_REPLY_OK);
        m_finished = true;
        m_cancel = isCancelLine(line);
        command = endCommand();
        return;
    }
    const int reply = takeLine(line);
    sendReplyCode(reply);
    if (reply != SERIAL_REPLY_JOB_FAILED)
    {
        command = new NopCmdC();
        return;
    }
    // Set before the importer goes: later lines then take the branch above and never reach
    // takeLine, which would use the null pointer.
    m_finished = true;
    // The job the import made goes with the importer.
    m_importer.reset();
    AlnMsgMaxNumOfSegsReachedDlgC box;
    box.run();
    command = endCommand();
}
