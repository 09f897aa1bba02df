#pragma once
#include <cstdint>

class FSMeasurementC;
class FSThematicCodingValueC;

// Delete last record (quick function 10): takes back the record the job
// storage stored last since start, when the survey ('k') or a road program
// (96) stored it in the current job. Every refusal is a box and leaves the
// job unchanged; nothing is deleted without the question answered 1.
void deleteLastRecord(std::int32_t programCode);
// The two deletions, each with its checks, question and confirmation. A
// measurement goes with the coding value linked to it and that value's
// coding scheme, and its point id becomes the current point id again.
void deleteLastMeasurement(FSMeasurementC& measurement);
void deleteLastCodingValue(FSThematicCodingValueC& codingValue);
