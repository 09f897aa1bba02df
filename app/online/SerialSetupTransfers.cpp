/*
 * Splits the code-list, format, alignment and language commands into transfers, for which an
 * application is returned, and commands done on the spot. The checks before a transfer send the
 * rejection themselves, so null after a failed check needs no further reply. A new transfer must
 * be added to both isSerialSetupTransfer and startSerialSetupTransfer, or the two disagree.
 */
#include "app/online/SerialSetupTransfers.h"

#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/online/AlnRcvCrdC.h"
#include "app/online/AlnSndC.h"
#include "app/online/CodeListCommandC.h"
#include "app/online/CodeRcvC.h"
#include "app/online/CodeSndC.h"
#include "app/online/FormRcvC.h"
#include "app/online/FormSndC.h"
#include "app/online/SerialCommandParser.h"
#include "app/online/SerialSetupCommands.h"

namespace
{
enum : int
{
    SETUP_ERASE_CODE = 258,
    SETUP_RCV_CODE = 259,
    SETUP_SND_CODE = 260,
    SETUP_CODE_CONF = 261,
    SETUP_CODE_ERASE_N = 263,
    SETUP_CODE_RCV_N = 264,
    SETUP_CODE_SET = 265,
    SETUP_CODE_SND_N = 266,
    SETUP_CONF_FORM = 267,
    SETUP_SND_FORM = 268,
    SETUP_FORM_ERASE = 270,
    SETUP_FORM_SET = 271,
    SETUP_FORM_SND = 273,
    SETUP_FORM_CONF_ERASE = 293,
    SETUP_ROAD_SND = 295,
    SETUP_ROAD_RCV = 296,
    SETUP_ROAD_ERASE = 298,
    SETUP_LANG_CONF = 299,
    SETUP_LANG_SET = 301,
    SETUP_FORM_RCV = 302,
};

bool codeListExists(int n)
{
    if (CodeListFileC::isValidListNo(n))
        return true;
    sendReplyCode(SERIAL_REPLY_REJECTED);
    return false;
}

// A user format whose entry is no built-in format.
bool isReceivableFormat(int n)
{
    // Looser than the check in eraseFormatByCommand: any kind except built-in passes here, while
    // erasing insists on KIND_USER.
    FormatListC formats(false);
    if (FormatListC::isUserFormatIndex(n) && formats.getFormatKind(n) != FormatEntryT::KIND_BUILT_IN)
        return true;
    sendReplyCode(SERIAL_REPLY_REJECTED);
    return false;
}
} // namespace

bool isSerialSetupTransfer(int command)
{
    // Listed case by case because the numbers are not contiguous: commands done at once lie
    // between them, and 274 to 279 and 294 are job transfers.
    switch (command)
    {
    case SETUP_RCV_CODE:
    case SETUP_SND_CODE:
    case SETUP_CODE_RCV_N:
    case SETUP_CODE_SND_N:
    case SETUP_SND_FORM:
    case SETUP_FORM_SND:
    case SETUP_ROAD_SND:
    case SETUP_ROAD_RCV:
    case SETUP_FORM_RCV:
        return true;
    default:
        return false;
    }
}

ApplicationC* startSerialSetupTransfer(int command)
{
    // Read for every command, though 259, 260, 295 and 296 do not use it.
    const int n = getSerialNumberToken(1);
    switch (command)
    {
    case SETUP_RCV_CODE:
        // The commands without a number work on list 1 and pass true; 264 and 266 check list n and
        // pass false.
        return codeListExists(1) ? new CodeSndC(true) : nullptr;
    case SETUP_SND_CODE:
        return codeListExists(1) ? new CodeRcvC(true) : nullptr;
    case SETUP_CODE_RCV_N:
        return codeListExists(n) ? new CodeSndC(false) : nullptr;
    case SETUP_CODE_SND_N:
        return codeListExists(n) ? new CodeRcvC(false) : nullptr;
    case SETUP_SND_FORM:
    case SETUP_FORM_SND:
        // Both commands share the check and the class; the flag is true for 273 and false for 268.
        return isReceivableFormat(n) ? new FormRcvC(n, command == SETUP_FORM_SND) : nullptr;
    case SETUP_FORM_RCV:
        return isReceivableFormat(n) ? new FormSndC(n) : nullptr;
    case SETUP_ROAD_SND:
        // The alignment transfers have no check here, so they send no rejection at this point.
        return new AlnRcvCrdC();
    case SETUP_ROAD_RCV:
        return new AlnSndC();
    default:
        return nullptr;
    }
}

// True means the command belongs here, not that it succeeded: a rejected one has already been
// answered and returns true as well.
bool runSerialSetupCommand(int command)
{
    const int n = getSerialNumberToken(1);
    switch (command)
    {
    case SETUP_ERASE_CODE:
        // Fixed to list 1 with the flag false, where 263 passes true and its own number.
        CodeListCommandC().erase(false, 1);
        return true;
    case SETUP_CODE_CONF:
        CodeListCommandC().reportCurrent();
        return true;
    case SETUP_CODE_ERASE_N:
        CodeListCommandC().erase(true, n);
        return true;
    case SETUP_CODE_SET:
        CodeListCommandC().setName(n);
        return true;
    case SETUP_CONF_FORM:
        reportFormatName(n);
        return true;
    case SETUP_FORM_ERASE:
        eraseFormatByCommand(n);
        return true;
    case SETUP_FORM_SET:
        selectFormatByCommand(n);
        return true;
    case SETUP_FORM_CONF_ERASE:
        eraseAllFormatFiles();
        return true;
    case SETUP_ROAD_ERASE:
        eraseAlignmentByCommand();
        return true;
    case SETUP_LANG_CONF:
        reportSelectedLanguage();
        return true;
    case SETUP_LANG_SET:
        selectLanguageByCommand(n);
        return true;
    default:
        return false;
    }
}
