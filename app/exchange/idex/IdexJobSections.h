#pragma once
#include <cstdint>

#include "devices/interface/DunvTypes.h"

// The measurement-job and fixed-point sections of an IDEX file written a
// block at a time (the serial interface's idexWriteBlock), the value
// conversions into the file's units, and the configuration list the CONFIGS
// block fills and the SLOPE tables read. Every row loop ends at the last
// record or as soon as the output status is not 0.

// The value in the unit of the code (kind 1 angles, 2 and 5 lengths, 6
// temperatures, 7 pressures); a value without one stays as it is.
double idexToUnit(double value, SPL_UNIT kind, std::int16_t code);

// The configuration list: the corrections records of the job's measurements
// in the order met; a configuration's number is its position plus 1. It
// grows as the job needs.
void idexClearConfigurations();
// Appends the key unless it is there: its new number, else 0.
std::int32_t idexAddConfiguration(std::int32_t key);
// The number of the key, 0 when it is not in the list.
std::int32_t idexFindConfiguration(std::int32_t key);
std::int32_t idexGetCurrentConfiguration();
void idexSetCurrentConfiguration(std::int32_t number);

// POINTS rows of a kind (kind 4: the THEMINFO and ANNOTATIONS tables), with
// "DATABASE" and the POINTS start line first when open is set, and
// "\tEND POINTS" and "END DATABASE" after them when close is set.
void idexWriteDatabase(std::int32_t kind, bool open, bool close);
// The rows of one of the field programs' point kinds (6 to 9, 11).
void idexWritePointsOfKind(std::int32_t kind);
// The whole METEO block.
void idexWriteMeteo();
// THEODOLITE's tables; "THEODOLITE" first when open, "END THEODOLITE"
// after them when close.
void idexWriteInstruments(bool open, bool close);
void idexWriteConfigs(bool open, bool close);
void idexWriteSetups(bool open, bool close);
// One station's SETUP block and SLOPE table (the current record of the
// stations' source), its observations from the measurement source; true
// when the SETUP block was written.
class IdexRecordSourceC;
bool idexWriteStationSetup(IdexRecordSourceC& stations, IdexRecordSourceC& measurements);
// The points of a source, one row per record, to its last.
std::int32_t idexWriteRows(IdexRecordSourceC& source, std::int32_t block);
