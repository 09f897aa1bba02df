#pragma once
#include <cstdint>

#include "app/storage/FSRecordRefT.h"

class FixStringT;

// The result records of the intersection-point road, sets-of-angles,
// remote-height and point-projection programs, one writer each. A writer
// copies its arguments into the fields of its record, stores it, shows the
// memory box when the store fails and returns out, which holds the
// record's reference then (invalid after a failure). Texts are cut to the
// 16 characters of a record text.
//
// The road and sets-of-angles records go to the job named in their
// arguments (its fixed-point or measurement job); the others to the current
// job (system text 913).

FSRecordRefT& storePrincipalPoint(FSRecordRefT& out, const FixStringT& pointId, const FixStringT& jobName,
                                  std::int32_t elementKind, double a, double b, double c, std::int16_t number);
FSRecordRefT& storeIpStakeoutResult(FSRecordRefT& out, const FixStringT& pointId, const FixStringT& jobName, double a,
                                    double b, double c, const FixStringT& remark);
FSRecordRefT& storeCrossSectionPoint(FSRecordRefT& out, const FixStringT& pointId, const FixStringT& jobName,
                                     double a, const FixStringT& text);
FSRecordRefT& storeSetsStationInfo(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& stationId,
                                   double a, std::int32_t i, std::int32_t j, std::int16_t s, double b);
FSRecordRefT& storeSetsTargetInfo(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& firstId,
                                  const FixStringT& secondId, double a, std::int32_t i);
FSRecordRefT& storeSetsMeasurement(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& firstId,
                                   const FixStringT& secondId, std::int32_t i, std::int16_t s, std::int16_t u,
                                   const double (&values)[6]);
FSRecordRefT& storeSetsResult(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& secondId,
                              const FixStringT& firstId, const double (&values)[8]);
FSRecordRefT& storeSetsCycleResult(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& id, std::int32_t i,
                                   std::int32_t j, const double (&values)[12]);
FSRecordRefT& storeStakeoutHeight(FSRecordRefT& out, const FixStringT& pointId, double a, double b);
FSRecordRefT& storeStakeoutHeightResult(FSRecordRefT& out, const FixStringT& pointId, double a);
FSRecordRefT& storeProjectionGivenPoint(FSRecordRefT& out, const FixStringT& pointId, double a, double b, double c);
FSRecordRefT& storeProjectionPoint(FSRecordRefT& out, const FixStringT& pointId, double a, double b, double c);
FSRecordRefT& storeProjectionResult(FSRecordRefT& out, const FixStringT& pointId, const double (&values)[6]);
