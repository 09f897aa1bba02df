#pragma once
#include <cstdint>

#include "app/services/MeasuredValues.h"

class AngleAdgC;
class CoordinateAdgC;
class DistanceAdgC;

// The measured-value fields the point dialogs of the reference programs share.

// The system value's second (system) member, INVALID_DOUBLE where it has none.
double refPointReadValue(unsigned short id, VALUE_RELATION relation);

// The nine distance fields from firstDistanceId on (slope, horizontal and
// height difference; last measurement, current and kept each) and the nine
// coordinate fields from firstCoordinateId on (easting, northing, height:
// current, then last measurement, then kept), none sending a command.
void refPointCreateValueFields(std::int16_t firstDistanceId, std::int16_t firstCoordinateId, double (&dist23)[3],
                               double (&dist22)[3], double (&distKept)[3], double (&coord22)[3], double (&coord23)[3],
                               double (&coordKept)[3], DistanceAdgC* (&distanceFields)[9],
                               CoordinateAdgC* (&coordinateFields)[9]);

// Deletes the coordinate, distance and angle fields, in that order.
void refPointDeleteValueFields(AngleAdgC* (&angleFields)[2], DistanceAdgC* (&distanceFields)[9],
                               CoordinateAdgC* (&coordinateFields)[9]);

// The angle, distance and coordinate fields are all usable.
bool refPointValueFieldsUsable(AngleAdgC* const (&angleFields)[2], DistanceAdgC* const (&distanceFields)[9],
                               CoordinateAdgC* const (&coordinateFields)[9]);
