#pragma once
// The records the angle computation (ordinal 1) and the calibration
// computations (ordinals 8 to 11) exchange with the device services. The
// layouts are fixed byte for byte: the device services fill and read them by
// offset, so every field is checked where it lies.
#include <cstddef>
#include <cstdint>

// Input of the angle computation, 344 bytes. Fields the device services do
// not fill stay zero.
struct TmcCalcInputT
{
    double hzReading;            //   0 horizontal encoder reading (rad), angle class term included
    double vReading;             //   8 vertical encoder reading (rad)
    double lineFields[5];        //  16 fields 3 to 7 of the angle line: 16 first tilt, 24 second tilt (rad)
    int16_t lineField8;          //  56 field 8 of the angle line
    uint8_t pad58[6];
    double tiltIndexSecond;      //  64 system value 963: index of the second tilt
    double tiltIndexFirst;       //  72 system value 964: index of the first tilt
    double constants[6];         //  80 system values 4001 to 4006 (passed through)
    uint8_t compensatorMode;     // 128 status 173: 0 off
    uint8_t status176;           // 129
    uint8_t status178;           // 130
    uint8_t status179;           // 131
    uint8_t pad132[4];
    double instrumentConstant;   // 136 system value 4000 (passed through)
    double collimation;          // 144 system value 934 (rad)
    double tiltingAxis;          // 152 system value 935 (rad)
    double hzOffset;             // 160 horizontal angle offset, system value 5000 (rad)
    double vIndex;               // 168 system value 946 (rad)
    uint8_t newDistance;         // 176 1: this computation includes a distance just measured
    uint8_t pad177[7];
    double prismConstant;        // 184 system value 58 negated (m), added to the distance
    double value59;              // 192 system value 59
    double ppmAtmospheric;       // 200 system value 522
    double ppm523;               // 208 system value 523 (projection; applied by the programs)
    double ppmIndividual;        // 216 system value 525
    double ppm524;               // 224 system value 524 (height reduction; applied by the programs)
    double value534;             // 232 system value 534
    double value536;             // 240 system value 536
    double value537;             // 248 system value 537
    double refraction;           // 256 system value 538 (k)
    uint8_t distanceValid;       // 264 status 160
    uint8_t pad265;
    int16_t status121;           // 266 status 121
    uint8_t pad268[4];
    double lastHorizontalDistance; // 272 horizontal distance of the last distance measurement (m)
    double stationEasting;       // 280 system value 84
    double stationNorthing;      // 288 system value 85
    double stationHeight;        // 296 system value 86
    double reflectorHeight;      // 304 system value 87
    double instrumentHeight;     // 312 system value 88
    double slopeDistance;        // 320 slope distance of the last distance measurement (m)
    int32_t boardTemperature;    // 328 status 91, refreshed every 150th angle line
    int32_t boardTemperatureCopy; // 332 the same value
    int32_t lineTemperature;     // 336 temperature of the latest "$T1:" line
    uint8_t pad340[4];
};

// Output of the angle computation, 80 bytes.
struct TmcCalcOutputT
{
    double tiltFirst;            //  0 first tilt (rad), published as system value 62
    double tiltSecond;           //  8 second tilt (rad), published as system value 61
    double slopeDistance;        // 16 system value 31
    double horizontalDistance;   // 24 system value 32
    double heightDifference;     // 32 system value 33 (instrument and reflector heights included)
    double targetEasting;        // 40 system value 81
    double targetNorthing;       // 48 system value 82
    double targetHeight;         // 56 system value 83
    double hz;                   // 64 system value 21 (rad)
    double v;                    // 72 system value 22, zenith angle (rad)
};

// The angles of one calibration face, 32 bytes; a calibration set is a face I
// record followed by a face II record (64 bytes).
struct TmcAngleRecordT
{
    double hz;
    double v;
    double tiltFirst;
    double tiltSecond;
};

struct TmcCalSetT
{
    TmcAngleRecordT face[2];
};

static_assert(sizeof(TmcCalcInputT) == 344);
static_assert(offsetof(TmcCalcInputT, hzReading) == 0);
static_assert(offsetof(TmcCalcInputT, vReading) == 8);
static_assert(offsetof(TmcCalcInputT, lineFields) == 16);
static_assert(offsetof(TmcCalcInputT, lineField8) == 56);
static_assert(offsetof(TmcCalcInputT, tiltIndexSecond) == 64);
static_assert(offsetof(TmcCalcInputT, tiltIndexFirst) == 72);
static_assert(offsetof(TmcCalcInputT, constants) == 80);
static_assert(offsetof(TmcCalcInputT, compensatorMode) == 128);
static_assert(offsetof(TmcCalcInputT, status176) == 129);
static_assert(offsetof(TmcCalcInputT, status178) == 130);
static_assert(offsetof(TmcCalcInputT, status179) == 131);
static_assert(offsetof(TmcCalcInputT, instrumentConstant) == 136);
static_assert(offsetof(TmcCalcInputT, collimation) == 144);
static_assert(offsetof(TmcCalcInputT, tiltingAxis) == 152);
static_assert(offsetof(TmcCalcInputT, hzOffset) == 160);
static_assert(offsetof(TmcCalcInputT, vIndex) == 168);
static_assert(offsetof(TmcCalcInputT, newDistance) == 176);
static_assert(offsetof(TmcCalcInputT, prismConstant) == 184);
static_assert(offsetof(TmcCalcInputT, value59) == 192);
static_assert(offsetof(TmcCalcInputT, ppmAtmospheric) == 200);
static_assert(offsetof(TmcCalcInputT, ppm523) == 208);
static_assert(offsetof(TmcCalcInputT, ppmIndividual) == 216);
static_assert(offsetof(TmcCalcInputT, ppm524) == 224);
static_assert(offsetof(TmcCalcInputT, value534) == 232);
static_assert(offsetof(TmcCalcInputT, value536) == 240);
static_assert(offsetof(TmcCalcInputT, value537) == 248);
static_assert(offsetof(TmcCalcInputT, refraction) == 256);
static_assert(offsetof(TmcCalcInputT, distanceValid) == 264);
static_assert(offsetof(TmcCalcInputT, status121) == 266);
static_assert(offsetof(TmcCalcInputT, lastHorizontalDistance) == 272);
static_assert(offsetof(TmcCalcInputT, stationEasting) == 280);
static_assert(offsetof(TmcCalcInputT, stationNorthing) == 288);
static_assert(offsetof(TmcCalcInputT, stationHeight) == 296);
static_assert(offsetof(TmcCalcInputT, reflectorHeight) == 304);
static_assert(offsetof(TmcCalcInputT, instrumentHeight) == 312);
static_assert(offsetof(TmcCalcInputT, slopeDistance) == 320);
static_assert(offsetof(TmcCalcInputT, boardTemperature) == 328);
static_assert(offsetof(TmcCalcInputT, boardTemperatureCopy) == 332);
static_assert(offsetof(TmcCalcInputT, lineTemperature) == 336);

static_assert(sizeof(TmcCalcOutputT) == 80);
static_assert(offsetof(TmcCalcOutputT, tiltFirst) == 0);
static_assert(offsetof(TmcCalcOutputT, tiltSecond) == 8);
static_assert(offsetof(TmcCalcOutputT, slopeDistance) == 16);
static_assert(offsetof(TmcCalcOutputT, horizontalDistance) == 24);
static_assert(offsetof(TmcCalcOutputT, heightDifference) == 32);
static_assert(offsetof(TmcCalcOutputT, targetEasting) == 40);
static_assert(offsetof(TmcCalcOutputT, targetNorthing) == 48);
static_assert(offsetof(TmcCalcOutputT, targetHeight) == 56);
static_assert(offsetof(TmcCalcOutputT, hz) == 64);
static_assert(offsetof(TmcCalcOutputT, v) == 72);

static_assert(sizeof(TmcAngleRecordT) == 32);
static_assert(sizeof(TmcCalSetT) == 64);
