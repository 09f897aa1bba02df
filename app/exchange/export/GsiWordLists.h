#pragma once
#include <cstddef>

// The GSI line of a record: which words each record kind lists (by the GSI
// mask, status 135), in the export variant (numbered lines) or the
// recording variant of records sent to the serial interface, and the
// section mark handed to the device services before the line.

inline constexpr short GSI_NO_WORD_LIST = 10;
inline constexpr short GSI_NO_LINE = 26;

// Record kinds with a word list.
inline constexpr int GSI_KIND_NONE = 0;
inline constexpr int GSI_KIND_MEASUREMENT = 10;
inline constexpr int GSI_KIND_STATION = 11;
inline constexpr int GSI_KIND_CODE = 12;
inline constexpr int GSI_KIND_BACKSIGHT_MEASUREMENT = 24;
inline constexpr int GSI_KIND_ORIENTATION_TARGET = 35;
inline constexpr int GSI_KIND_MEASUREMENT_153 = 153;
inline constexpr int GSI_KIND_TRAVERSE_TARGET = 2000;
// Points that hold coordinates and no observation (the hidden-point
// targets, printed as measurements): their id and the coordinates they
// hold under every mask, never zero observation words; a coordinate
// without value is left out of the line rather than sent as 0.
inline constexpr int GSI_KIND_POINT_COORDINATES = 2071;
inline constexpr int GSI_KIND_POINT_PLAN = 2072;
inline constexpr int GSI_KIND_POINT_HEIGHT = 2073;
inline constexpr int GSI_KIND_POINT_ID = 2074;

// The word list of a point with coordinates only, by the values it holds.
int gsiCoordinatePointKind(bool hasPlan, bool hasHeight);

// The template of the record kind under the mask into the buffer; false
// for a kind outside the table (kind 0 is in it: "@W127", no word). A kind
// without a line under the mask gets the header item alone.
bool buildGsiTemplate(int recordKind, bool exportVariant, int gsiMask, char* buffer, std::size_t size);
// The template under the mask in force, the line built by the encoder into
// the buffer (2,048 bytes): 0 with a line ending in CR LF, 26 when the
// template gives none, 10 for a kind outside the table (no encoder call).
short printGsiRecord(char* buffer, int recordKind, bool exportVariant);
// The record kind's mark as listed, '&' standing for the mask digit;
// nullptr for a kind without one.
const char* findSectionMark(int recordKind);
// The record kind's mark with the mask digit for its '&'; false without one.
bool buildSectionMark(int recordKind, char* buffer, std::size_t size);
// The mark handed to the device services; their answer, or 10 without a mark.
short printSectionMark(int recordKind);
// The GSI mask in force; any value but 1 and 2 counts as 0.
int currentGsiMask();
// The mask status as read (0 where it cannot be), and the calls above with
// it given: a line's mark and template under one read of it.
short gsiMaskStatus();
int gsiMaskOf(short maskStatus);
short printSectionMark(int recordKind, short maskStatus);
// The mark buildSectionMark gives under the mask status (nullptr without
// one), kept while the kind and mask status stay those of the call before.
const char* sectionMarkWith(int recordKind, short maskStatus);
short printGsiRecord(char* buffer, int recordKind, bool exportVariant, short maskStatus);
