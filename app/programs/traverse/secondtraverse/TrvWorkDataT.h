#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/storage/FSTrvInfoC.h"
#include "app/storage/FSTrvResultC.h"

// The working data of the second traverse, owned by its application and
// reached by its dialogs and report: the start and end definition, the
// result of the last adjustment and the job whose records are used.
//
// What the generic fields of the records carry here:
// - info: first station id, its northing, easting, height (coordinates 1 to
//   3), first backsight id and azimuth (its value); the same of the last
//   station and last foresight (azimuth without value: no closing azimuth).
// - result: kind (1 to 4, getResult), station count, values 1 to 3 the
//   northing, easting and height misclosures, 4 the angular misclosure, 5
//   the total length.
// - adjustment: point id, kind (1 known point, 2 station, 3 side shot),
//   coordinates 1 to 3 northing, easting, height, residual 1 the angle
//   correction, residuals 2 to 4 the northing, easting and height
//   corrections, text the code.
struct TrvWorkDataT
{
    FSTrvInfoC info;
    FSTrvResultC result;
    FixStringT jobName;

    // Back to a new program's values: every double without value, every
    // text empty.
    void reset()
    {
        info = FSTrvInfoC();
        result = FSTrvResultC();
        jobName.clear();
    }
};

enum TrvResultKindT : std::int16_t
{
    TRV_KIND_CONNECTING = 1,
    TRV_KIND_LOOP = 2,
    TRV_KIND_OPEN = 3,
    TRV_KIND_KNOWN_POINT = 4,
};

enum TrvPointKindT : std::int16_t
{
    TRV_POINT_KNOWN = 1,
    TRV_POINT_STATION = 2,
    TRV_POINT_SIDE_SHOT = 3,
};
