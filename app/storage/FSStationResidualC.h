#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// The residuals of one free-station target (item type 5). Its flag is held as
// a 16-bit value (-1 when new) and stored as the low byte, so a recorded
// residual reads back with 255. The station link is not stored.
class FSStationResidualC : public FSFieldbookItemC
{
public:
    FSStationResidualC();
    ~FSStationResidualC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getHzResidual() const { return m_hzResidual; }
    void setHzResidual(double value)
    {
        m_hzResidual = value;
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
    double getFourthValue() const { return m_fourthValue; }
    void setFourthValue(double value)
    {
        m_fourthValue = value;
        clearSaved();
    }
    double getFifthValue() const { return m_fifthValue; }
    void setFifthValue(double value)
    {
        m_fifthValue = value;
        clearSaved();
    }
    double getSixthValue() const { return m_sixthValue; }
    void setSixthValue(double value)
    {
        m_sixthValue = value;
        clearSaved();
    }
    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    int16_t getResidualFlag() const { return m_flag; }
    void setResidualFlag(int16_t value)
    {
        m_flag = value;
        clearSaved();
    }
    // The held station link, else the nearest station before the record.
    void getStationRef(FSRecordRefT& ref) { getLinkedRef(ref, FS_ITEM_STATION, m_stationRef, true); }
    bool setStationRef(const FSRecordRefT& ref) { return holdRef(m_stationRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    double m_hzResidual = 0.0;
    double m_distanceResidual = 0.0;
    double m_heightResidual = 0.0;
    double m_fourthValue = 0.0;
    double m_fifthValue = 0.0;
    double m_sixthValue = 0.0;
    char m_pointId[FS_TEXT_CAPACITY] = {};
    int16_t m_flag = -1;
    FSRecordRefT m_stationRef;
};
