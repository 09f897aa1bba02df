#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// Written by the road 3D program when a road is entered (item type 72): the
// names of the horizontal alignment and the vertical profile, a mode and five
// values of the road (1 to 5).
class FSR3dEnterC : public FSFieldbookItemC
{
public:
    static constexpr int VALUE_COUNT = 5;

    FSR3dEnterC();
    ~FSR3dEnterC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getAlignmentName() const { return m_alignmentName; }
    void setAlignmentName(const char* text)
    {
        copyText(m_alignmentName, text);
        clearSaved();
    }
    const char* getProfileName() const { return m_profileName; }
    void setProfileName(const char* text)
    {
        copyText(m_profileName, text);
        clearSaved();
    }
    int16_t getMode() const { return m_mode; }
    void setMode(int16_t mode)
    {
        m_mode = mode;
        clearSaved();
    }
    // Values 1 to 5; another number gives INVALID_DOUBLE and sets nothing.
    double getValue(int number) const;
    void setValue(int number, double value);

private:
    bool fields(FSFieldListC& fields);

    char m_alignmentName[FS_TEXT_CAPACITY] = {};
    char m_profileName[FS_TEXT_CAPACITY] = {};
    int16_t m_mode = 4;
    double m_values[VALUE_COUNT] = {};
};
