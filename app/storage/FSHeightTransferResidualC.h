#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// The residual of one height-transfer target (item type 70). The station link
// is not stored.
class FSHeightTransferResidualC : public FSFieldbookItemC
{
public:
    FSHeightTransferResidualC();
    ~FSHeightTransferResidualC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getResidual() const { return m_residual; }
    void setResidual(double value)
    {
        m_residual = value;
        clearSaved();
    }
    double getSecondValue() const { return m_secondValue; }
    void setSecondValue(double value)
    {
        m_secondValue = value;
        clearSaved();
    }
    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    // The held station link, else the nearest station before the record.
    void getStationRef(FSRecordRefT& ref) { getLinkedRef(ref, FS_ITEM_STATION, m_stationRef, true); }
    bool setStationRef(const FSRecordRefT& ref) { return holdRef(m_stationRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    double m_residual = 0.0;
    double m_secondValue = 0.0;
    char m_pointId[FS_TEXT_CAPACITY] = {};
    FSRecordRefT m_stationRef;
};
