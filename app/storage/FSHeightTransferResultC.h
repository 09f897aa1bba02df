#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// The result of a height transfer (item type 69). The station link is not
// stored.
class FSHeightTransferResultC : public FSFieldbookItemC
{
public:
    FSHeightTransferResultC();
    ~FSHeightTransferResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getSigmaHeight() const { return m_sigmaHeight; }
    void setSigmaHeight(double value)
    {
        m_sigmaHeight = value;
        clearSaved();
    }
    double getHeightChange() const { return m_heightChange; }
    void setHeightChange(double value)
    {
        m_heightChange = value;
        clearSaved();
    }
    // The held station link, else the nearest station before the record.
    void getStationRef(FSRecordRefT& ref) { getLinkedRef(ref, FS_ITEM_STATION, m_stationRef, true); }
    bool setStationRef(const FSRecordRefT& ref) { return holdRef(m_stationRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    double m_sigmaHeight = 0.0;
    double m_heightChange = 0.0;
    FSRecordRefT m_stationRef;
};
