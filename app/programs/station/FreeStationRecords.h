#pragma once
#include <cstdint>

struct FreeStationDataT;
struct FSRecordRefT;

// The free station's records in the job named by the data record. Each
// answers true when its record was stored and, when asked, hands back the
// record's reference. The free station stores with application id 105 and
// sub-id 0, the orientation measurement with sub-id 5.
bool storeStation(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId, FSRecordRefT* ref = nullptr);
bool storeFreeStationTarget(const FreeStationDataT& data, std::int16_t index, std::uint8_t appId,
                            std::uint8_t subId, FSRecordRefT* ref = nullptr);
bool storeStationResult(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId,
                        FSRecordRefT* ref = nullptr);
// The residuals of target index (residualsOfTarget): missing for a disabled one.
bool storeStationResidual(const FreeStationDataT& data, std::int16_t index, std::uint8_t appId,
                          std::uint8_t subId, FSRecordRefT* ref = nullptr);
bool storeOrientationTarget(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId,
                            FSRecordRefT* ref = nullptr);
bool storeOrientationMeasurement(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId,
                                 FSRecordRefT* ref = nullptr);
bool storeOrientationResult(const FreeStationDataT& data, std::uint8_t appId, std::uint8_t subId,
                            FSRecordRefT* ref = nullptr);
