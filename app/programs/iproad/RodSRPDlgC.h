#pragma once
#include <cstdint>

#include "app/programs/iproad/RodPointListDlgC.h"
#include "app/storage/FSStoResultIteratorC.h"

class CoordinateAdgC;
class RodApplC;

// The stake results of the job, one at a time (31330): the chainage and
// offset unpacked from the point id, the staked point's coordinates, height
// and label; the shown one or all of them deleted.
class RodSRPDlgC : public RodPointListDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31330;
    static constexpr std::int16_t COUNTER = 31331;
    static constexpr std::int16_t CHAINAGE_LIST = 31332;
    static constexpr std::int16_t FIRST = 31333;
    static constexpr std::int16_t SECOND = 31334;
    static constexpr std::int16_t HEIGHT = 31335;
    static constexpr std::int16_t TEXT = 31336;
    static constexpr std::int16_t SOFTKEY_BAR = 31337;
    static constexpr std::int16_t BACK_SOFTKEY = 31338;
    static constexpr std::int16_t DELETE_SOFTKEY = 31339;
    static constexpr std::int16_t DELETE_ALL_SOFTKEY = 31340;
    static constexpr std::int16_t OFFSET = 31341;

    // The program is passed as to its other dialogs; the lists need none
    // of its data.
    explicit RodSRPDlgC(RodApplC* application);
    ~RodSRPDlgC() override;
    RodSRPDlgC(const RodSRPDlgC&) = delete;
    RodSRPDlgC& operator=(const RodSRPDlgC&) = delete;

    double m_first;
    double m_second;

protected:
    bool showRecord(const FSRecordRefT& ref) override;
    void clearShown() override;
    bool areAdgetsUsable() const override;

private:
    FSStoResultIteratorC m_results;
    CoordinateAdgC* m_firstField;
    CoordinateAdgC* m_secondField;
};
