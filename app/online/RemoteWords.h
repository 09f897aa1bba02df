#pragma once
#include <cstddef>
#include <cstdint>

#include "app/online/PutWordEntryT.h"

// The remote word hooks of remote mode (status 250 not 0): the event source
// hands them received lines and pool messages in place of its own events.
// "PUT/" lines and changes in the pools bring new values of the 21 watched
// words; a completed request group becomes the current request code, which
// the event source delivers in a remote request event. Application thread
// only; the table lives for the whole run of the library.

// The codes a remote request event carries.
enum REMOTE_REQUEST : std::int32_t
{
    REMOTE_REQUEST_NONE = 0,
    REMOTE_REQUEST_POINT_ID = 1,
    REMOTE_REQUEST_DESIGN_EN = 2,
    REMOTE_REQUEST_DESIGN_POLAR = 3,
    REMOTE_REQUEST_DESIGN_HEIGHT = 4,
    REMOTE_REQUEST_DESIGN_ENH = 5,
    REMOTE_REQUEST_DESIGN_POLAR_HEIGHT = 6,
    REMOTE_REQUEST_STATION = 7,
    REMOTE_REQUEST_HZ = 8,
    REMOTE_REQUEST_SCALE = 9,
    REMOTE_REQUEST_REFLECTOR_HEIGHT = 10,
    REMOTE_REQUEST_TOLERANCES = 11,
    REMOTE_REQUEST_RESET = 12,
    REMOTE_REQUEST_END = 14,
};

// Hook results besides 0 (deliver the current request).
constexpr std::int32_t REMOTE_RESULT_STORED = 7;
constexpr std::int32_t REMOTE_RESULT_NOTHING = 24;

constexpr std::size_t PUT_WORD_COUNT = 21;

bool isRemoteModeOn();
std::int32_t getRemoteRequest();

// The line hook. noAnswer: the event source must not answer the line.
// normal is 0 when remote mode starts (the table is reset), else 1.
std::int32_t onRemoteSerialLine(const char* line, std::uint8_t& noAnswer, std::int32_t normal);
// The pool hook for the first pool message (already fetched); normal is 0
// when that message is status 250 itself. Takes the further pending ones.
std::int32_t onRemotePoolMessage(std::int32_t pool, std::uint16_t id, std::int32_t normal);

// True when the line is the PUT of a watched temporary-pool word that was
// stored and is to be acknowledged (word 21 is stored, never acknowledged).
bool handlePutRequest(const char* line);
bool selectRemoteRequest();
void resetPutWordTable();
// pool: 1 system values, 2 temporary values.
bool refreshPutWordEntry(std::int32_t pool, std::uint16_t id);
bool refreshPutWordTable();

// The table as it stands (PUT_WORD_COUNT entries), for the readers of tests.
const PutWordEntryT* getPutWordTable();

// An angle word in the instrument's own GSI form: the data part divided by
// 100,000 in gon (unit digit 2), decimal degrees (3) or packed ddd.mmsss (4),
// by 10,000 in mil (5) for an eight-digit word and by 100,000 for a sixteen-
// digit one, as the GSI writer scales them; then radians. False for another
// unit digit or a value no angle unit takes.
bool remoteAngleWordToSystem(const char* word, double& radians);
