#pragma once
#include "app/storage/FSCodingValueC.h"

// A thematic coding (item type 13): the coding of one point, found through
// the coding link of the point's measurement. The point id follows the
// fields of FSCodingValueC.
class FSThematicCodingValueC : public FSCodingValueC
{
public:
    FSThematicCodingValueC();
    ~FSThematicCodingValueC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    // Rewrites the stored row in the measurement job named in the record.
    bool update() { return updateInJob(); }

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* id);

private:
    char m_pointId[FS_TEXT_CAPACITY] = {};
};
