#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// A height to stake out, recorded by the remote height (item type 110).
class FSStakeoutHeightC : public FSFieldbookItemC
{
public:
    FSStakeoutHeightC();
    ~FSStakeoutHeightC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getFirstValue() const { return m_firstValue; }
    void setFirstValue(double value)
    {
        m_firstValue = value;
        clearSaved();
    }
    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* text)
    {
        copyText(m_pointId, text);
        clearSaved();
    }
    double getSecondValue() const { return m_secondValue; }
    void setSecondValue(double value)
    {
        m_secondValue = value;
        clearSaved();
    }

private:
    bool fields(FSFieldListC& fields);

    double m_firstValue = 0.0;
    char m_pointId[FS_TEXT_CAPACITY] = {};
    double m_secondValue = 0.0;
};
