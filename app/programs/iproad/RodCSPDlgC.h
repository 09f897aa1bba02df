#pragma once
#include <cstdint>

#include "app/programs/iproad/RodPointListDlgC.h"
#include "app/storage/FSCssPTIteratorC.h"

class RodApplC;

// The cross-section points of the job, one at a time (31342): the chainage
// and offset unpacked from the point id, the height and the label; the
// shown one or all of them deleted.
class RodCSPDlgC : public RodPointListDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31342;
    static constexpr std::int16_t COUNTER = 31343;
    static constexpr std::int16_t CHAINAGE_LIST = 31344;
    static constexpr std::int16_t OFFSET = 31345;
    static constexpr std::int16_t HEIGHT = 31346;
    static constexpr std::int16_t SOFTKEY_BAR = 31347;
    static constexpr std::int16_t BACK_SOFTKEY = 31348;
    static constexpr std::int16_t DELETE_SOFTKEY = 31349;
    static constexpr std::int16_t DELETE_ALL_SOFTKEY = 31350;
    static constexpr std::int16_t TEXT = 31351;

    // The program is passed as to its other dialogs; the lists need none
    // of its data.
    explicit RodCSPDlgC(RodApplC* application);
    ~RodCSPDlgC() override;
    RodCSPDlgC(const RodCSPDlgC&) = delete;
    RodCSPDlgC& operator=(const RodCSPDlgC&) = delete;

protected:
    bool showRecord(const FSRecordRefT& ref) override;

private:
    FSCssPTIteratorC m_points;
};
