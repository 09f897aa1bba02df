#pragma once

class FSStakeoutGivenPointC;
class FSStakeoutResultC;
class FSAreaResultC;
class FSRemoteHeightResultC;
class FSTieDistanceResultC;
class FSRefPlaneResultC;
class FSProjectionGivenPointC;

// The formatters of the stake-out, area and volume, remote-height,
// tie-distance and reference-plane results (FieldTable.h).

short formatStakeoutGivenPoint(const FSStakeoutGivenPointC* point, bool gsiMode);
// No time-stamp row: 111 to 124 keep the record's before.
short formatStakeoutResult(const FSStakeoutResultC* result, bool gsiMode);
// Volumes and the second area as absolute values; 2214 to 2219 as no value.
short formatAreaResult(const FSAreaResultC* result, bool gsiMode);
// Without a loadable measurement before it, 2121 to 2123 stay as they were.
short formatRemoteHeightResult(FSRemoteHeightResultC* result, bool gsiMode);
short formatTieDistanceResult(const FSTieDistanceResultC* result, bool gsiMode);
short formatRefPlaneResult(const FSRefPlaneResultC* result, bool gsiMode);
// The point projection's given point writes nothing (0); which values its
// records should show is left open.
short formatProjectionGivenPoint(const FSProjectionGivenPointC* point, bool gsiMode);

// The grade text of a height difference over a horizontal distance (the
// tie program's, by the grade unit of status 300) for the pool.
const char* makeGradeText(double horizontal, double heightDifference, char (&text)[64]);
