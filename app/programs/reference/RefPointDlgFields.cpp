/*
 * Creates, checks and frees the value fields that point dialogs show, and reads single system
 * values for them. The field arrays belong to the calling dialog: creation fills the distance and
 * coordinate arrays, while the two angle fields have to be made by the dialog itself before the
 * check or the deletion runs over them.
 */
#include "app/programs/reference/RefPointDlgFields.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/CoordinateAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "platform/CoreTypes.h"

double refPointReadValue(unsigned short id, VALUE_RELATION relation)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    // A return of 0 means no value, so whatever the call left in the output is dropped for
    // INVALID_DOUBLE.
    if (getSysValueOrInvalid(id, relation, display, value) == 0)
        return INVALID_DOUBLE;
    return value;
}

void refPointCreateValueFields(std::int16_t firstDistanceId, std::int16_t firstCoordinateId, double (&dist23)[3],
                               double (&dist22)[3], double (&distKept)[3], double (&coord22)[3], double (&coord23)[3],
                               double (&coordKept)[3], DistanceAdgC* (&distanceFields)[9],
                               CoordinateAdgC* (&coordinateFields)[9])
{
    for (int k = 0; k < 3; ++k)
    {
        // Distances run row by row, coordinates column by column: for k = 1 the distance offsets
        // are 3, 4 and 5, the coordinate offsets 1, 4 and 7.
        const auto distanceId = [&](int offset) { return static_cast<std::int16_t>(firstDistanceId + 3 * k + offset); };
        const auto coordinateId = [&](int offset) { return static_cast<std::int16_t>(firstCoordinateId + offset + k); };
        // The fields get the addresses of the caller's doubles, so those arrays must outlive them.
        distanceFields[3 * k] = new DistanceAdgC(distanceId(0), &dist23[k], nullptr, 0, INVALID_DOUBLE);
        distanceFields[3 * k + 1] = new DistanceAdgC(distanceId(1), &dist22[k], nullptr, 0, INVALID_DOUBLE);
        distanceFields[3 * k + 2] = new DistanceAdgC(distanceId(2), &distKept[k], nullptr, 0, INVALID_DOUBLE);
        coordinateFields[k] = new CoordinateAdgC(coordinateId(0), &coord22[k], nullptr, 0, INVALID_DOUBLE);
        coordinateFields[3 + k] = new CoordinateAdgC(coordinateId(3), &coord23[k], nullptr, 0, INVALID_DOUBLE);
        coordinateFields[6 + k] = new CoordinateAdgC(coordinateId(6), &coordKept[k], nullptr, 0, INVALID_DOUBLE);
    }
}

void refPointDeleteValueFields(AngleAdgC* (&angleFields)[2], DistanceAdgC* (&distanceFields)[9],
                               CoordinateAdgC* (&coordinateFields)[9])
{
    // The arrays keep their old pointers, so they must not be used or deleted again.
    for (CoordinateAdgC* field : coordinateFields)
        delete field;
    for (DistanceAdgC* field : distanceFields)
        delete field;
    for (AngleAdgC* field : angleFields)
        delete field;
}

bool refPointValueFieldsUsable(AngleAdgC* const (&angleFields)[2], DistanceAdgC* const (&distanceFields)[9],
                               CoordinateAdgC* const (&coordinateFields)[9])
{
    // No pointer is tested for null, so all twenty fields must exist.
    bool usable = true;
    for (const AngleAdgC* field : angleFields)
        usable = usable && field->isUsable();
    for (const DistanceAdgC* field : distanceFields)
        usable = usable && field->isUsable();
    for (const CoordinateAdgC* field : coordinateFields)
        usable = usable && field->isUsable();
    return usable;
}
