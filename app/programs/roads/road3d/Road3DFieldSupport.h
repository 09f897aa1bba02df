#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"

class AlignmentC;
class RoadPoint3DC;
class CommandC;
class FSFieldbookItemC;
class FSR3dSlopeResultC;
class FSR3dStakeCheckResultC;
class SelectionListAdgC;

// What the road 3D field dialogs share: the line list of the road, the
// result records' header and store, and the name of a staked design point.
namespace road3dfield
{
// The line words of the road; 12801 the centre line.
constexpr TEXT_ID LEFT_EDGE_TEXT = 12800;
constexpr TEXT_ID CENTRE_LINE_TEXT = 12801;
constexpr TEXT_ID RIGHT_EDGE_TEXT = 12802;
// A width up to this is no edge.
constexpr double EDGE_MIN_WIDTH = 0.0001;
// Sign words and their threshold; "up" and "down".
constexpr TEXT_ID WORD_MORE = 16;
constexpr TEXT_ID WORD_LESS = 17;
constexpr TEXT_ID WORD_LEFT = 18;
constexpr TEXT_ID WORD_RIGHT = 19;
constexpr TEXT_ID WORD_UP = 12829;
constexpr TEXT_ID WORD_DOWN = 12830;
constexpr double WORD_THRESHOLD = -1e-6;
// What a missing value shows as its word.
constexpr const char* NO_WORD = "";

// The centre line always, then the right and the left edge when the road
// has them.
void fillLineList(SelectionListAdgC& list, const AlignmentC& alignment, CommandC* command);
// The line word's reference mode: 0 left, 1 centre, 2 right, 3 none.
std::int32_t referenceModeOf(TEXT_ID lineText);
// Selects the item of the mode's line (nothing when it is not listed).
void selectLineOfMode(SelectionListAdgC& list, std::int32_t mode);
// A record's line byte: the mode 0 to 2, any other 3.
std::uint8_t lineByteOf(std::int32_t mode);

// The reflector height the instrument holds (system value 87); missing
// when it cannot be read.
double readReflectorHeight();
// The value turned round; a missing value stays missing.
double negatedIfValid(double value);

// Measurements go to the job (status 76 clear).
bool recordingToJob();
// Time stamp, program 96, sub-id 2, flag clear, the current job (text 913).
void fillHeader(FSFieldbookItemC& record);
// A result record's header, then the measured point's name and the kind
// and line bytes.
void fillResultHeader(FSR3dStakeCheckResultC& record, const FixStringT& name, std::uint8_t kind, std::uint8_t line);
// Stores the record; the memory-full box and false when it was refused.
bool storeOrTell(FSFieldbookItemC& record);
// The staked design point's id: the chainage with "%7.3f" and the edge,
// "140.000+R3.500". False when it is longer than a point id (16): such a
// name is not cut to fit.
bool designPointName(double chainage, std::int32_t mode, const AlignmentC& alignment, char (&name)[64]);
// Records the staked design point as a fixed point of the current job.
// A name that does not fit is refused with the point-data box and the
// recording goes on (true); false only when the storage refused the point.
bool recordDesignPoint(double chainage, const AlignmentC& alignment, const RoadPoint3DC& design);
// Records the design point of the station staked when there is one (both
// plan coordinates valid, the road's start chainage set); as
// recordDesignPoint otherwise, true when there is none.
bool recordStakedDesignPoint(double chainage, const AlignmentC& alignment, const RoadPoint3DC& design);
// The text narrowed into a record's 16-character field (empty when it
// does not fit).
void narrowName(const FixStringT& text, char (&name)[17]);
// The twelve values of a stake or check result, numbers 1 to 12.
constexpr int STAKE_CHECK_VALUES = 12;
void setStakeCheckValues(FSR3dStakeCheckResultC& record, const double (&values)[STAKE_CHECK_VALUES]);
// The fourteen values of a slope result in their write order: the record
// writes values 1, 4, 6, 8, 2, 5, then its slope values 2 to 8 and 1.
constexpr int SLOPE_RESULT_VALUES = 14;
void setSlopeResultValues(FSR3dSlopeResultC& record, const double (&values)[SLOPE_RESULT_VALUES]);
} // namespace road3dfield
