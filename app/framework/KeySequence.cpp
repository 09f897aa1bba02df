/*
 * Keeps one key sequence in a buffer shared by the whole file, fills it from recorded keys or from
 * the system texts, and hands its codes out one by one. While recording, keySeqRecordKey appends
 * codes until an ending key or a full buffer, then saves. At start keySeqInitPlayback resets the
 * flags and loads the texts if playback is requested. The request is kept in a device status,
 * while armed, held and the restart marker live in memory; keySeqIsPlaybackActive combines them.
 */
#include "app/framework/KeySequence.h"

#include <cstring>

#include "app/framework/AutoexecRestartSettingC.h"
#include "app/framework/DevFacade.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/KeyMapping.h"

namespace
{
const unsigned short STATUS_PLAYBACK = 226;
const std::uint16_t STORED_AS_127 = 259;
const char* const RESTART_FILE_NAME = "AutoexecRestart.def";

struct KeySequenceT
{
    // One slot more than the capacity, so the closing 0 still fits behind 64 codes.
    std::uint16_t codes[KEY_SEQ_CAPACITY + 1] = {};
    int count = 0;
    int position = 0;
    bool recording = false;
    bool armed = false;
    bool held = false;
    bool repeatAfterRestart = false;
    // Describes the last store, not the buffer: appending or removing a key leaves it and
    // savedCount as they were.
    bool saved = true;
    int savedCount = 0;
};

KeySequenceT s_seq;

void clearBuffer()
{
    std::memset(s_seq.codes, 0, sizeof s_seq.codes);
    s_seq.count = 0;
    s_seq.position = 0;
}

short playbackStatus()
{
    short value = 0;
    // A failed read counts as 0, that is, as no request.
    if (devGetStatus(STATUS_PLAYBACK, value) != 0)
        value = 0;
    return value;
}

bool fileExists(const char16_t* folder, const std::u16string& name)
{
    return folder != nullptr && devFileExist(folder, name.c_str()) == 0;
}
} // namespace

void keySeqStartRecording()
{
    s_seq.recording = true;
}

void keySeqStopRecording()
{
    s_seq.recording = false;
}

bool keySeqIsRecording()
{
    return s_seq.recording;
}

bool keySeqAppendKey(std::uint16_t deviceCode)
{
    if (s_seq.count >= KEY_SEQ_CAPACITY)
        return false;
    s_seq.codes[s_seq.count++] = deviceCode;
    s_seq.codes[s_seq.count] = 0;
    return true;
}

bool keySeqRemoveLastKey()
{
    if (s_seq.count == 0)
        return false;
    s_seq.codes[--s_seq.count] = 0;
    // Removing a code that was already played must not leave the position behind the end: count 3
    // and position 3 become 2 and 2.
    if (s_seq.position > s_seq.count)
        s_seq.position = s_seq.count;
    return true;
}

std::uint16_t keySeqNextKey()
{
    if (s_seq.position >= s_seq.count)
        return 0;
    return s_seq.codes[s_seq.position++];
}

bool keySeqHasNextKey()
{
    return s_seq.position < s_seq.count;
}

int keySeqGetCount()
{
    return s_seq.count;
}

std::uint16_t keySeqGetKey(int index)
{
    return index >= 0 && index < s_seq.count ? s_seq.codes[index] : 0;
}

void keySeqClear()
{
    clearBuffer();
    keySeqSaveAll();
}

bool keySeqStoreText(unsigned short textId, const std::uint16_t* codes, int count)
{
    char text[KEY_SEQ_CODES_PER_TEXT + 2] = {};
    // A code takes one byte, and a plain cast would turn 259 into 3, so it travels as 127. The
    // limit of 16 keeps a closing 0 in the text.
    for (int i = 0; i < count && i < KEY_SEQ_CODES_PER_TEXT; ++i)
        text[i] = codes[i] == STORED_AS_127 ? char(127) : static_cast<char>(codes[i]);
    return devSetSysAscii(textId, text) == 0;
}

bool keySeqLoadText(unsigned short textId, std::uint16_t* codes, int& count)
{
    count = 0;
    // Larger than any system text, so a long text cannot overrun it.
    char text[256] = {};
    if (devGetSysAscii(textId, text) != 0)
        return false;
    text[sizeof text - 1] = 0;
    for (int i = 0; i < KEY_SEQ_CODES_PER_TEXT && text[i] != 0; ++i)
    {
        // Going through unsigned char keeps bytes above 127 positive where char is signed.
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::uint16_t code = byte == 127 ? STORED_AS_127 : byte;
        std::int32_t key = 0;
        char16_t character = 0;
        mapDeviceKeyCode(code, key, character);
        // The first code without an application key ends the text; the codes before it are kept
        // and the answer is still true.
        if (key == KEY_NONE)
            break;
        codes[count++] = code;
    }
    return true;
}

bool keySeqSaveAll()
{
    // All four texts are emptied first, or a shorter sequence would leave the tail of a longer one
    // to be played.
    for (unsigned short id : KEY_SEQ_TEXTS)
        devSetSysAscii(id, "");
    int stored = 0;
    bool ok = true;
    for (int part = 0; part < 4; ++part)
    {
        const int first = part * KEY_SEQ_CODES_PER_TEXT;
        if (s_seq.count <= first)
            break;
        // With 40 codes the parts start at 0, 16 and 32 and take 16, 16 and 8; the fourth would
        // start at 48 and ends the loop.
        const int n = s_seq.count - first < KEY_SEQ_CODES_PER_TEXT ? s_seq.count - first : KEY_SEQ_CODES_PER_TEXT;
        if (!keySeqStoreText(KEY_SEQ_TEXTS[part], s_seq.codes + first, n))
        {
            ok = false;
            break;
        }
        stored = first + n;
    }
    // Only the stored part will ever play back; remember how much that is so
    // a longer recording is not taken for a saved one.
    s_seq.savedCount = stored;
    s_seq.saved = ok;
    return ok;
}

bool keySeqIsSaved()
{
    return s_seq.saved;
}

int keySeqGetSavedCount()
{
    return s_seq.savedCount;
}

void keySeqLoadAll()
{
    clearBuffer();
    for (int part = 0; part < 4; ++part)
    {
        // A part is read only when those before it were full: 16 and then 10 codes give 26, not
        // 32, so the third text is not read.
        if (s_seq.count != part * KEY_SEQ_CODES_PER_TEXT)
            break;
        int n = 0;
        if (!keySeqLoadText(KEY_SEQ_TEXTS[part], s_seq.codes + s_seq.count, n))
            break;
        s_seq.count += n;
    }
    s_seq.codes[s_seq.count] = 0;
}

void keySeqRequestPlayback()
{
    devSetStatus(STATUS_PLAYBACK, static_cast<short>(playbackStatus() | 1));
}

void keySeqCancelPlayback()
{
    // Clears the low four bits and keeps the others: 0x25 becomes 0x20.
    devSetStatus(STATUS_PLAYBACK, static_cast<short>(playbackStatus() & ~0xF));
}

bool keySeqIsPlaybackRequested()
{
    return (playbackStatus() & 1) != 0;
}

void keySeqArmPlayback()
{
    s_seq.armed = true;
}

void keySeqDisarmPlayback()
{
    s_seq.armed = false;
}

bool keySeqIsPlaybackArmed()
{
    return s_seq.armed;
}

void keySeqHoldPlayback(bool hold)
{
    s_seq.held = hold;
}

bool keySeqIsPlaybackHeld()
{
    return s_seq.held;
}

void keySeqCheckAutoexecRestart()
{
    // The marker counts only while our setting allows it (off by default).
    if (!AutoexecRestartSettingC::isEnabled())
    {
        s_seq.repeatAfterRestart = false;
        return;
    }
    std::u16string name;
    for (const char* p = RESTART_FILE_NAME; *p != 0; ++p)
        name.push_back(static_cast<char16_t>(*p));
    bool found = fileExists(devGetDbgPath(), name);
    if (!found)
    {
        const char16_t* internal = devGetInternalMemoryPath();
        if (internal != nullptr)
        {
            const std::u16string dbg = std::u16string(internal) + u"\\Dbg";
            found = fileExists(dbg.c_str(), name);
        }
    }
    s_seq.repeatAfterRestart = found;
}

bool keySeqIsRestartRepeated()
{
    return s_seq.repeatAfterRestart;
}

void keySeqRestartIfRequested()
{
    if (s_seq.repeatAfterRestart)
        devSignalRestart();
}

bool keySeqIsPlaybackActive()
{
    if (s_seq.recording)
        return true;
    if (!keySeqIsPlaybackRequested())
        return false;
    // The restart marker overrides a hold, but not a missing arming.
    return s_seq.armed && (s_seq.repeatAfterRestart || !s_seq.held);
}

bool keySeqPreparePlayback()
{
    // Loads just the first text, at most 16 codes, which is enough to tell whether there is
    // anything to play.
    clearBuffer();
    int n = 0;
    if (keySeqLoadText(KEY_SEQ_TEXTS[0], s_seq.codes, n))
        s_seq.count = n;
    return s_seq.count > 0 && keySeqIsPlaybackRequested();
}

void keySeqInitPlayback()
{
    s_seq.armed = true;
    s_seq.held = false;
    clearBuffer();
    keySeqCheckAutoexecRestart();
    // The reverse of cancelling: the low four bits stay and the rest goes, 0x25 becoming 0x05, so
    // a request survives the start.
    devSetStatus(STATUS_PLAYBACK, static_cast<short>(playbackStatus() & 0xF));
    s_seq.recording = false;
    if (keySeqIsPlaybackRequested())
        keySeqLoadAll();
}

bool keySeqIsPlaybackEnabled()
{
    return true;
}

bool keySeqRecordKey(std::uint16_t deviceCode)
{
    // The ending keys are tested first and so never enter the buffer. A 65th key is refused by the
    // append and ends the recording in the same way.
    if (deviceCode != DEVICE_KEY_13 && deviceCode != DEVICE_KEY_ESC && keySeqAppendKey(deviceCode))
        return false;
    keySeqSaveAll();
    s_seq.recording = false;
    return true;
}
