#pragma once
#include <cstdint>

#include "app/exchange/idex/IdexTypes.h"

// The IDEX block parser: reads the statements of the line source (see
// IdexLineSource.h) block by block, converts the values and hands every
// block and table row it recognises to the record callback. It reads
// HEADER (UNITS, OFFSETS, PROJECT), DEFINITIONS (CODELIST with CODES and
// ATTRIBUTES) and DATABASE (POINTS); every other block is skipped with a
// warning. DEFINITIONS and DATABASE run in a job-storage transaction that
// commits at their own END only. Application thread only.

// The incremental parse's state, kept by the caller between steps.
struct IdexStepStateT
{
    // 48 outside any block, 4 inside DEFINITIONS.
    uint32_t position = IDEX_UNKNOWN_SECTION;
    // CODELIST field statements read.
    uint16_t codeListCount = 0;
    IdexCodeListRecordT codeList{};
    IdexIdListT codeListIds{};
    // The line read last: messages name their line across the steps.
    uint16_t line = 0;
    // A HEADER's units and offsets hold for the rest of the input; a new
    // state starts from the defaults.
    IdexHeaderUnitsT header{};
};

// The whole input: 0, 2566 (parsed with errors) or 2574 (aborted: a refused
// record that ends the parse, or the end of the input inside CODELIST or
// POINTS). The counts in both cases; the column list is freed.
short idexParse(IdexRecordCallbackT callback, uint16_t& errorCount, uint16_t& warningCount);

// One statement at the outermost level (a HEADER or DATABASE block whole),
// or one statement of the CODELIST inside DEFINITIONS: 0, 2574 (the block
// ended with an error or an abort), 2575 (end of the input). Units and
// offsets go on from the state's, as a HEADER read in an earlier step left
// them; separator and terminator start from their defaults at every step.
short idexParseStep(IdexStepStateT& state, IdexRecordCallbackT callback);
