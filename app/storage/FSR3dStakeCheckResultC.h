#pragma once
#include <cstdint>

#include "app/storage/FSFieldbookItemC.h"

// A stake-out or check result of the road 3D program (item type 73): a name,
// two mode bytes and twelve values (1 to 12) whose meaning is the program's.
class FSR3dStakeCheckResultC : public FSFieldbookItemC
{
public:
    static constexpr int VALUE_COUNT = 12;

    FSR3dStakeCheckResultC();
    ~FSR3dStakeCheckResultC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    const char* getName() const { return m_name; }
    void setName(const char* text)
    {
        copyText(m_name, text);
        clearSaved();
    }
    uint8_t getFirstMode() const { return m_firstMode; }
    void setFirstMode(uint8_t mode)
    {
        m_firstMode = mode;
        clearSaved();
    }
    uint8_t getSecondMode() const { return m_secondMode; }
    void setSecondMode(uint8_t mode)
    {
        m_secondMode = mode;
        clearSaved();
    }
    // Values 1 to 12; another number gives INVALID_DOUBLE and sets nothing.
    double getValue(int number) const;
    void setValue(int number, double value);

protected:
    // For a derived record that writes the shared fields in its own order.
    explicit FSR3dStakeCheckResultC(uint8_t itemType);
    char m_name[FS_TEXT_CAPACITY] = {};
    uint8_t m_firstMode = 4;
    uint8_t m_secondMode = 3;
    double m_values[VALUE_COUNT] = {};

private:
    bool fields(FSFieldListC& fields);
};
