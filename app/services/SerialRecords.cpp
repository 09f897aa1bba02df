#include "app/services/SerialRecords.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/ExchangeFormatsIC.h"
#include "app/services/IndividualInfoMsgBoxC.h"
#include "app/services/InfoRS232ComErrDlgC.h"
#include "app/services/InfoRs232DlgC.h"
#include "platform/DebugOutput.h"

namespace
{
const unsigned short SERIAL_RECORDS_CONFIRM = 75;
const unsigned short SERIAL_RECORDS_SENDING = 188;
const unsigned short SERIAL_RECORDS_INFO_SHOWN = 1000;
const long SERIAL_RECORDS_ANSWER_MS = 3000;
const short SERIAL_RECORDS_NO_ANSWER = 20;
const short SERIAL_RECORDS_ENTRY_MISSING = 5;
const std::size_t SERIAL_RECORDS_TEMPLATE_SIZE = 1024;
const unsigned short SERIAL_RECORDS_LINE_SIZE = 2048;
// The encoder's answer for a template that gives no line.
const short SERIAL_RECORDS_NO_LINE = 26;
const unsigned short SERIAL_RECORDS_ANSWER_SIZE = 10;
const TEXT_ID SERIAL_RECORDS_NO_GSI_TITLE = 23603;
const TEXT_ID SERIAL_RECORDS_NO_GSI_LINE = 23604;

// The box about the missing GSI records is shown once a run.
bool g_serialRecordsNoGsiShown = false;

// The GSI record of the word list, framed and sent on the serial line (data.tmp
// is the export's file: a record there would reach neither the cable nor the
// next export). A word list without a GSI line sends nothing: sent is false
// and the answer 0. Without the exchange formats the record cannot be built.
short serialRecordsSendGsi(int wordListId, bool& sent)
{
    sent = false;
    ExchangeFormatsIC* formats = ExchangeFormatsIC::instance();
    if (formats == nullptr)
    {
        plat::debugOutput("QELM", "SERIAL", "no exchange formats: GSI word list %d not built\n", wordListId);
        if (!g_serialRecordsNoGsiShown)
        {
            g_serialRecordsNoGsiShown = true;
            FixStringT title;
            FixStringT line;
            const FixStringT none;
            title.loadText(SERIAL_RECORDS_NO_GSI_TITLE);
            line.loadText(SERIAL_RECORDS_NO_GSI_LINE);
            IndividualInfoMsgBoxC box(title, line, none, none, none, none);
            box.run();
        }
        return DEV_RC_FAILED;
    }
    char formatTemplate[SERIAL_RECORDS_TEMPLATE_SIZE] = {};
    const short built = formats->buildPrintFormatTemplate(formatTemplate, sizeof formatTemplate, wordListId, 0);
    if (built != 0)
        return built;
    formatTemplate[sizeof formatTemplate - 1] = '\0';
    char line[SERIAL_RECORDS_LINE_SIZE] = {};
    const short scanned = devScanPrintFormat(formatTemplate, sizeof line, line);
    if (scanned == SERIAL_RECORDS_NO_LINE)
        return 0;
    if (scanned != 0)
        return scanned;
    formats->frameOutputLine(line);
    sent = true;
    return devSendRS232Message(line);
}

// Waits for the computer's answer line; 20 when none came in time.
short serialRecordsWaitForAnswer()
{
    const short waited = waitForSerialLine(SERIAL_RECORDS_ANSWER_MS);
    if (waited == SERIAL_RECORDS_NO_ANSWER)
    {
        devBeepAlarm();
        InfoRS232ComErrDlgC box;
        box.run();
        return SERIAL_RECORDS_NO_ANSWER;
    }
    char answer[SERIAL_RECORDS_ANSWER_SIZE + 1] = {};
    devReceiveRS232Message(answer, SERIAL_RECORDS_ANSWER_SIZE);
    return 0;
}
} // namespace

short waitForSerialLine(long timeoutMs)
{
    unsigned short savedMask = 0;
    getEventWaitMask(savedMask);
    setEventWaitMask(WAIT_BIT_LINE);
    bool ready[8] = {};
    const short waited = devWaitOnEvent(timeoutMs, ready);
    setEventWaitMask(savedMask);
    return waited;
}

short sendFormatRecordRs232(const char* formatName, int wordListId, const char* reply)
{
    const bool confirm = devGetStatusOr(SERIAL_RECORDS_CONFIRM, 0) != 0;
    const short savedSending = devGetStatusOr(SERIAL_RECORDS_SENDING, 0);
    devSetStatus(SERIAL_RECORDS_SENDING, 1);

    char name[64] = {};
    std::strncpy(name, formatName != nullptr ? formatName : "", sizeof name - 1);
    // The device services print no user-defined formats: the GSI record goes.
    bool sent = true;
    short result = devPrintDefinedFormat(name);
    if (result != 0)
        result = serialRecordsSendGsi(wordListId, sent);
    if (result == 0 && sent && confirm)
    {
        result = devSendRS232Message(reply != nullptr ? reply : "");
        if (result == 0)
            result = serialRecordsWaitForAnswer();
    }
    devSetStatus(SERIAL_RECORDS_SENDING, savedSending);
    return result;
}

int showRs232InfoOnce(bool onlyOnce)
{
    if (onlyOnce)
    {
        char* text = nullptr;
        double display = 0.0;
        double value = 0.0;
        SPL_UNIT kind = SPL_UNIT_NUMBER;
        char precision = 0;
        // Every entry of this temporary pool exists from the start (0.0): the
        // mark is the 1.0 written below, a missing entry (5) counts as none.
        const short read = devGetTempPoolData(SERIAL_RECORDS_INFO_SHOWN, text, display, value, kind, precision);
        if (read != SERIAL_RECORDS_ENTRY_MISSING && read == 0 && value != 0.0)
            return 0;
    }
    InfoRs232DlgC box;
    box.run();
    if (onlyOnce)
        devSetTempPoolData(SERIAL_RECORDS_INFO_SHOWN, nullptr, 1.0, SPL_UNIT_NUMBER, 0, false);
    return 1;
}
