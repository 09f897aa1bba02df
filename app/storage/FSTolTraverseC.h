#pragma once
#include <cstdint>
#include <string>

#include "app/storage/FSFieldbookItemC.h"
#include "platform/CoreTypes.h"

// One named tolerance set of the mining programs (item type 52). The sets
// live in the one job "Tolerance" of content type 5 and are saved by
// storeInToleranceJob; the inherited store puts a record into the
// measurement job named in it, like every fieldbook record.
class FSTolTraverseC : public FSFieldbookItemC
{
public:
    FSTolTraverseC();
    ~FSTolTraverseC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override;

    double getFirstTolerance() const { return m_firstTolerance; }
    void setFirstTolerance(double value)
    {
        m_firstTolerance = value;
        clearSaved();
    }
    double getSecondTolerance() const { return m_secondTolerance; }
    void setSecondTolerance(double value)
    {
        m_secondTolerance = value;
        clearSaved();
    }
    double getThirdTolerance() const { return m_thirdTolerance; }
    void setThirdTolerance(double value)
    {
        m_thirdTolerance = value;
        clearSaved();
    }
    // Field 8: how many times (the count setting).
    int16_t getCountSetting() const { return m_countSetting; }
    void setCountSetting(int16_t value)
    {
        m_countSetting = value;
        clearSaved();
    }
    // Field 9: the option, 1 to 3 (texts 19380 to 19382).
    int16_t getOptionSetting() const { return m_optionSetting; }
    void setOptionSetting(int16_t value)
    {
        m_optionSetting = value;
        clearSaved();
    }
    const char* getName() const { return m_name; }
    void setName(const char* text)
    {
        copyText(m_name, text);
        clearSaved();
    }

    // Into the tolerance job; a count setting of 0 is saved as 2 and an
    // option setting of 0 as 1 (the defaults).
    bool storeInToleranceJob();

private:
    bool fields(FSFieldListC& fields);

    double m_firstTolerance = INVALID_DOUBLE;
    double m_secondTolerance = INVALID_DOUBLE;
    double m_thirdTolerance = INVALID_DOUBLE;
    int16_t m_countSetting = 0;
    int16_t m_optionSetting = 0;
    char m_name[FS_TEXT_CAPACITY] = {};
};

// Saves the sets one after the other into the tolerance job, in one
// transaction, stopping at the first that fails: true only when all were
// stored; a failure leaves none of them.
bool storeToleranceSets(FSTolTraverseC* sets, int count);
// Deletes the tolerance job and every set in it.
bool deleteToleranceJob();
