#pragma once
#include "app/storage/FSFieldbookItemC.h"

// The eight attribute names in force for the codings recorded after it in a
// measurement job (item type 11).
class FSCodingSchemeC : public FSFieldbookItemC
{
public:
    static constexpr int ATTRIBUTES = 8;

    FSCodingSchemeC();
    ~FSCodingSchemeC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    // nullptr for an index outside 0 to 7; setting one changes nothing.
    const char* getAttributeName(int index) const;
    void setAttributeName(int index, const char* name);

private:
    bool fields(FSFieldListC& fields);

    char m_names[ATTRIBUTES][FS_TEXT_CAPACITY] = {};
};
