/*
 * Fetches a key from the device interface, offers it to a running recording and maps it; a failed
 * read leaves both outputs untouched.
 */
#include "app/framework/DevFacadeKeys.h"

#include "app/framework/KeyCodes.h"
#include "app/framework/KeyMapping.h"
#include "app/framework/KeySequence.h"
#include "devices/interface/CDunvInterface.h"

short devGetKey(long timeoutMs, std::int32_t& keyCode, char16_t& character)
{
    unsigned short deviceCode = 0;
    const short rc = CDunvInterface::GetInstance()->GetKey(timeoutMs, deviceCode);
    if (rc != 0)
        return rc;
    // A recorded key that does not end the sequence is still mapped below.
    if (keySeqIsRecording() && keySeqRecordKey(deviceCode))
    {
        keyCode = KEY_RECORD_END;
        character = KEY_NO_CHAR;
        return 0;
    }
    mapDeviceKeyCode(deviceCode, keyCode, character);
    return 0;
}
