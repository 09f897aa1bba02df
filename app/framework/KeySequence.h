#pragma once
#include <cstdint>

// The start-up key sequence: one buffer of up to 64 device key codes that
// can be recorded from the keys the operator presses and played back by the
// event source at the next start. It is stored in the system texts 404,
// 1019, 1020 and 1021 (16 codes each, one byte per code, 127 for 259);
// status 226 holds the playback request in its low four bits.
// Application thread only.

inline constexpr int KEY_SEQ_CAPACITY = 64;
inline constexpr int KEY_SEQ_CODES_PER_TEXT = 16;
inline constexpr unsigned short KEY_SEQ_TEXTS[4] = {404, 1019, 1020, 1021};

void keySeqStartRecording();
void keySeqStopRecording();
bool keySeqIsRecording();
// False when 64 codes are stored already.
bool keySeqAppendKey(std::uint16_t deviceCode);
// False when the buffer is empty.
bool keySeqRemoveLastKey();
// The next code to play, 0 at the end.
std::uint16_t keySeqNextKey();
bool keySeqHasNextKey();
int keySeqGetCount();
// The code at index, 0 outside the buffer.
std::uint16_t keySeqGetKey(int index);
// Empties the buffer and stores it.
void keySeqClear();
// Stores the whole buffer; false when not every code could be stored.
bool keySeqSaveAll();
// True when the last store took every code of the buffer. A recording
// longer than the store holds reports false: only its first
// keySeqGetSavedCount codes will play back.
bool keySeqIsSaved();
int keySeqGetSavedCount();
void keySeqLoadAll();
bool keySeqLoadText(unsigned short textId, std::uint16_t* codes, int& count);
bool keySeqStoreText(unsigned short textId, const std::uint16_t* codes, int count);

void keySeqRequestPlayback();
void keySeqCancelPlayback();
bool keySeqIsPlaybackRequested();
void keySeqArmPlayback();
void keySeqDisarmPlayback();
bool keySeqIsPlaybackArmed();
void keySeqHoldPlayback(bool hold);
bool keySeqIsPlaybackHeld();
void keySeqCheckAutoexecRestart();
bool keySeqIsRestartRepeated();
void keySeqRestartIfRequested();
bool keySeqIsPlaybackActive();
bool keySeqPreparePlayback();
void keySeqInitPlayback();
bool keySeqIsPlaybackEnabled();

// What devGetKey does with a key while recording: appends it, or ends the
// recording (escape, device code 13, full buffer) and answers true; then the
// key to hand on is the end marker 36.
bool keySeqRecordKey(std::uint16_t deviceCode);
