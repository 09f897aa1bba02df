#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"
#include "platform/CoreTypes.h"

// The orientation of a set-up (item type 7): azimuth, the face it was taken
// in, the targets used and the method. Measurements recorded later link to
// the newest one of their job. The station link is not stored.
class FSOrientationResultC : public FSFieldbookItemC
{
public:
    FSOrientationResultC();
    ~FSOrientationResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getAzimuth() const { return m_azimuth; }
    void setAzimuth(double value)
    {
        m_azimuth = value;
        clearSaved();
    }
    bool getOrientationFlag() const { return m_faceOne; }
    void setOrientationFlag(bool value)
    {
        m_faceOne = value;
        clearSaved();
    }
    int16_t getTargetCount() const { return m_targetCount; }
    void setTargetCount(int16_t value)
    {
        m_targetCount = value;
        clearSaved();
    }
    double getResultValue() const { return m_resultValue; }
    void setResultValue(double value)
    {
        m_resultValue = value;
        clearSaved();
    }
    double getSecondResultValue() const { return m_secondResultValue; }
    void setSecondResultValue(double value)
    {
        m_secondResultValue = value;
        clearSaved();
    }
    uint8_t getSetupMethod() const { return m_setupMethod; }
    void setSetupMethod(uint8_t value)
    {
        m_setupMethod = value;
        clearSaved();
    }
    double getThirdResultValue() const { return m_thirdResultValue; }
    void setThirdResultValue(double value)
    {
        m_thirdResultValue = value;
        clearSaved();
    }
    double getFourthResultValue() const { return m_fourthResultValue; }
    void setFourthResultValue(double value)
    {
        m_fourthResultValue = value;
        clearSaved();
    }
    // The held station link, else the nearest station before the record.
    void getStationRef(FSRecordRefT& ref) { getLinkedRef(ref, FS_ITEM_STATION, m_stationRef, true); }
    bool setStationRef(const FSRecordRefT& ref) { return holdRef(m_stationRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_azimuth = 0.0;
    bool m_faceOne = true;
    int16_t m_targetCount = 0;
    double m_resultValue = 0.0;
    double m_secondResultValue = INVALID_DOUBLE;
    uint8_t m_setupMethod = 0;
    double m_thirdResultValue = INVALID_DOUBLE;
    double m_fourthResultValue = INVALID_DOUBLE;
    FSRecordRefT m_stationRef;
};
