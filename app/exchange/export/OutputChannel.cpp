#include "app/exchange/export/OutputChannel.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/services/SerialRecords.h"
#include "devices/GSI/GsiPrintfOutputHelperC.h"

namespace
{
char g_outputLine[OUTPUT_LINE_SIZE] = {};
char g_tagScratch[OUTPUT_LINE_SIZE] = {};
short g_outputStatus = OUTPUT_STATUS_OK;
std::int32_t g_lineAcknowledgement = 0;
bool g_everyLineAcknowledged = false;

const char* const OUTPUT_PLAIN_REPLIES[] = {"?", "@W127", "@E112", "@E100", "@E174"};
const int OUTPUT_REPLY_COUNT = 5;

bool outputToFile(GsiPrintfOutputHelperC& output)
{
    return output.GetOutputDevice() == GsiPrintfOutputHelperC::OUTPUT_FILE;
}

// Opens the file when it is not open yet; an empty line is written as
// nothing (the output object refuses empty texts).
bool outputWriteFileText(GsiPrintfOutputHelperC& output, const char* text, bool lineFeed)
{
    if (!output.IsFileOpen() && !output.OpenFile())
        return false;
    if (text[0] == '\0')
        return !lineFeed || output.WriteToFile("\n", false);
    return output.WriteToFile(text, lineFeed);
}

// The peer's answer to a status line: 0 for "?", else the status and the
// rejection.
short outputAwaitAcknowledgement()
{
    // A bare line end is no answer: a peer's opening line end can still be on
    // its way when the transfer starts. Bounded, so a peer sending nothing but
    // line ends cannot hold the transfer.
    constexpr int MAX_BLANK_LINES = 256;
    char answer[OUTPUT_SERIAL_LINE_LENGTH + 1] = {};
    short read = 0;
    int blank = 0;
    do
    {
        const short waited = waitForSerialLine(OUTPUT_ACK_WAIT_MS);
        if (waited != 0)
        {
            g_outputStatus = waited;
            return waited;
        }
        std::memset(answer, 0, sizeof answer);
        read = devReceiveRS232Message(answer, OUTPUT_SERIAL_LINE_LENGTH);
        answer[OUTPUT_SERIAL_LINE_LENGTH] = '\0';
    } while (read == 0 && answer[0] == '\0' && ++blank < MAX_BLANK_LINES);
    if (read == 0 && std::strcmp(answer, "?") == 0)
        return OUTPUT_STATUS_OK;
    g_outputStatus = OUTPUT_NOT_ACKNOWLEDGED;
    sendReplyCode(SERIAL_REPLY_REJECTED);
    return OUTPUT_NOT_ACKNOWLEDGED;
}
} // namespace

char* outputLineBuffer()
{
    return g_outputLine;
}

char* tagScratchBuffer()
{
    return g_tagScratch;
}

short getOutputStatus()
{
    return g_outputStatus;
}

void setOutputStatus(short status)
{
    g_outputStatus = status;
}

void setLineAcknowledgement(bool on)
{
    g_lineAcknowledgement = on ? 1 : 0;
}

bool isLineAcknowledgement()
{
    return g_lineAcknowledgement != 0;
}

void setEveryLineAcknowledged(bool on)
{
    g_everyLineAcknowledged = on;
}

bool isEveryLineAcknowledged()
{
    return g_everyLineAcknowledged;
}

void discardReceivedLines()
{
    // Bounded: a peer that keeps sending cannot hold the transfer here.
    constexpr int MAX_DISCARDED = 256;
    char line[OUTPUT_SERIAL_LINE_LENGTH + 1] = {};
    for (int i = 0; i < MAX_DISCARDED && devReceiveRS232Message(line, sizeof line) != DEV_RC_NOTHING_PENDING; ++i)
    {
    }
}

void writeOutputLine()
{
    writeOutputLineResult();
}

short writeOutputLineResult()
{
    g_outputLine[OUTPUT_LINE_SIZE - 1] = '\0';
    frameOutputLine(g_outputLine);
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    if (output == nullptr)
        return OUTPUT_NO_OBJECT;
    if (!outputToFile(*output))
    {
        const short sent = devSendRS232Message(g_outputLine) == 0 ? OUTPUT_STATUS_OK : OUTPUT_SEND_FAILED;
        if (!g_everyLineAcknowledged)
            return sent;
        if (sent != OUTPUT_STATUS_OK)
        {
            sendReplyCode(SERIAL_REPLY_REJECTED);
            g_outputStatus = OUTPUT_SEND_FAILED;
            return OUTPUT_SEND_FAILED;
        }
        return outputAwaitAcknowledgement() == OUTPUT_STATUS_OK ? OUTPUT_STATUS_OK : OUTPUT_NOT_ACKNOWLEDGED;
    }
    if (output->IsFileEnd(g_outputLine))
    {
        // The close writes the last collected lines: it can fail too.
        if (output->IsFileOpen() && !output->CloseFile())
            g_outputStatus = OUTPUT_FILE_FAILED;
        return g_outputStatus == OUTPUT_FILE_FAILED ? OUTPUT_FILE_FAILED : OUTPUT_STATUS_OK;
    }
    // A truncated file must not pass as a finished export: the exporters
    // turn the status into their error.
    // The line and its end in one call: the checks of the open file are
    // made once a line.
    if ((!output->IsFileOpen() && !output->OpenFile()) ||
        !output->WriteLineToFile(g_outputLine, std::strlen(g_outputLine)))
    {
        g_outputStatus = OUTPUT_FILE_FAILED;
        return OUTPUT_FILE_FAILED;
    }
    return OUTPUT_STATUS_OK;
}

short writeOutputLineWithStatus()
{
    if (g_outputStatus != OUTPUT_STATUS_OK)
        return OUTPUT_NOT_ACKNOWLEDGED;
    GsiPrintfOutputHelperC* output = GsiPrintfOutputHelperC::Instance();
    if (output == nullptr)
        return OUTPUT_NO_OBJECT;
    g_outputLine[OUTPUT_LINE_SIZE - 1] = '\0';
    if (outputToFile(*output))
    {
        // File lines are written whole: the cut belongs to the serial line.
        bool written = false;
        if (output->IsFileEnd(g_outputLine))
            written = !output->IsFileOpen() || output->CloseFile();
        else
            written = outputWriteFileText(*output, g_outputLine, true);
        g_outputStatus = written ? OUTPUT_STATUS_OK : OUTPUT_FILE_FAILED;
        return written ? OUTPUT_STATUS_OK : OUTPUT_NO_OBJECT;
    }
    // The copy ends after at most 127 characters.
    char line[OUTPUT_SERIAL_LINE_LENGTH + 1] = {};
    std::memcpy(line, g_outputLine, strnlen(g_outputLine, OUTPUT_SERIAL_LINE_LENGTH));
    const short sent = devSendRS232Message(line);
    if (!isLineAcknowledgement())
        return sent;
    if (sent != 0)
    {
        sendReplyCode(SERIAL_REPLY_REJECTED);
        g_outputStatus = OUTPUT_SEND_FAILED;
        return OUTPUT_SEND_FAILED;
    }
    return outputAwaitAcknowledgement();
}

const char* getReplyText(int code)
{
    if (code < 0 || code >= OUTPUT_REPLY_COUNT)
        return nullptr;
    const SerialHandshakeStateT& state = serialHandshakeState();
    if (state.mode == SERIAL_HANDSHAKE_PLAIN)
        return OUTPUT_PLAIN_REPLIES[code];
    const char lead = code == SERIAL_REPLY_OK ? SERIAL_ACK : SERIAL_NAK;
    if (state.mode == SERIAL_HANDSHAKE_CAD)
    {
        const char row[] = {lead, ',', SERIAL_CHECKSUM_PLACEHOLDER, ',', '\0'};
        std::memcpy(g_outputLine, row, sizeof row);
    }
    else if (state.mode == SERIAL_HANDSHAKE_SETOUT)
    {
        const char row[] = {lead, SERIAL_CHECKSUM_PLACEHOLDER, SERIAL_CHECKSUM_PLACEHOLDER,
                            SERIAL_CHECKSUM_PLACEHOLDER, SERIAL_ETX, '\0'};
        std::memcpy(g_outputLine, row, sizeof row);
    }
    else
    {
        return nullptr;
    }
    frameOutputLine(g_outputLine);
    return g_outputLine;
}

void sendReplyCode(int code)
{
    if (const char* text = getReplyText(code))
        devSendRS232Message(text);
}
