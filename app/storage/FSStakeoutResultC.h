#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// What remains of a stake-out (item type 15): design minus measured.
class FSStakeoutResultC : public FSFieldbookItemC
{
public:
    FSStakeoutResultC();
    ~FSStakeoutResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getDeltaEasting() const { return m_deltaEasting; }
    void setDeltaEasting(double value)
    {
        m_deltaEasting = value;
        clearSaved();
    }
    double getDeltaNorthing() const { return m_deltaNorthing; }
    void setDeltaNorthing(double value)
    {
        m_deltaNorthing = value;
        clearSaved();
    }
    double getDeltaHeight() const { return m_deltaHeight; }
    void setDeltaHeight(double value)
    {
        m_deltaHeight = value;
        clearSaved();
    }
    const FSRecordRefT& getLinkRef() const { return m_linkRef; }
    bool setLinkRef(const FSRecordRefT& ref) { return holdRef(m_linkRef, ref); }

private:
    bool fields(FSFieldListC& fields);

    double m_deltaEasting = 0.0;
    double m_deltaNorthing = 0.0;
    double m_deltaHeight = 0.0;
    FSRecordRefT m_linkRef;
};
