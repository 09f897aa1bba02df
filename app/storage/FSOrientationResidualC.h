#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// The residuals of one orientation target (item type 8). The station link is
// not stored.
class FSOrientationResidualC : public FSFieldbookItemC
{
public:
    FSOrientationResidualC();
    ~FSOrientationResidualC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getAngleResidual() const { return m_angleResidual; }
    void setAngleResidual(double value)
    {
        m_angleResidual = value;
        clearSaved();
    }
    double getDistanceResidual() const { return m_distanceResidual; }
    void setDistanceResidual(double value)
    {
        m_distanceResidual = value;
        clearSaved();
    }
    double getHeightResidual() const { return m_heightResidual; }
    void setHeightResidual(double value)
    {
        m_heightResidual = value;
        clearSaved();
    }
    // The held station link, else the nearest station before the record.
    void getStationRef(FSRecordRefT& ref) { getLinkedRef(ref, FS_ITEM_STATION, m_stationRef, true); }
    bool setStationRef(const FSRecordRefT& ref) { return holdRef(m_stationRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_angleResidual = 0.0;
    double m_distanceResidual = 0.0;
    double m_heightResidual = 0.0;
    FSRecordRefT m_stationRef;
};
