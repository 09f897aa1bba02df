#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// The result of a height stake-out of the remote height (item type 111). Its
// point id and record reference are held only: neither is stored, so a loaded
// record has the empty point id.
class FSStakeoutHeightResultC : public FSFieldbookItemC
{
public:
    FSStakeoutHeightResultC();
    ~FSStakeoutHeightResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getResultValue() const { return m_resultValue; }
    void setResultValue(double value)
    {
        m_resultValue = value;
        clearSaved();
    }
    const char* getPointId() const { return m_pointId; }
    // Changes the object only: the point id is not part of the record.
    void setPointId(const char* text) { copyText(m_pointId, text); }
    const FSRecordRefT& getLinkRef() const { return m_linkRef; }
    bool setLinkRef(const FSRecordRefT& ref) { return holdRef(m_linkRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    double m_resultValue = 0.0;
    char m_pointId[FS_TEXT_CAPACITY] = {};
    FSRecordRefT m_linkRef;
};
