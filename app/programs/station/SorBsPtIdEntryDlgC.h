#pragma once
#include <cstdint>

#include "app/framework/DlgCmdC.h"
#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
struct SetOrientationDataT;
class SOR_CoordPointC;

// Entry of a backsight point id and the reflector height (2100): a point
// found once in the job among fixed points or stations is taken as the
// target; otherwise the point search is started (list 8300, coordinate
// entry 8315, job selection 8370). The result code tells the program what
// happened: 5 taken, 2 entered Hz, 1, 3 and 4 point search.
class SorBsPtIdEntryDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 2100;
    static constexpr std::int16_t POINT_ID_FIELD = 2101;
    static constexpr std::int16_t REFLECTOR_HEIGHT_FIELD = 2102;
    static constexpr std::int16_t SOFTKEY_BAR = 2103;
    static constexpr std::int16_t KEY_SEARCH = 2104;
    static constexpr std::int16_t KEY_SEARCH_ALL = 2105;
    static constexpr std::int16_t KEY_COORDINATES = 2106;
    static constexpr std::int16_t KEY_ENTERED_HZ = 2107;
    static constexpr std::int16_t KEY_ACCEPT = 2108;
    static constexpr std::int16_t SEARCH_LIST = 8300;
    static constexpr std::int16_t SEARCH_COORDINATES = 8315;
    static constexpr std::int16_t SEARCH_JOBS = 8370;
    static constexpr std::int32_t RESULT_SEARCH_COORDINATES = 1;
    static constexpr std::int32_t RESULT_ENTERED_HZ = 2;
    static constexpr std::int32_t RESULT_SEARCH = 3;
    static constexpr std::int32_t RESULT_SEARCH_ALL = 4;
    static constexpr std::int32_t RESULT_TAKEN = 5;

    explicit SorBsPtIdEntryDlgC(SetOrientationDataT* data);
    ~SorBsPtIdEntryDlgC() override;
    SorBsPtIdEntryDlgC(const SorBsPtIdEntryDlgC&) = delete;
    SorBsPtIdEntryDlgC& operator=(const SorBsPtIdEntryDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    void acceptPointId(CommandC*& command);
    // The newest unflagged record of the item type (18 with 56) in the
    // current job whose id is the entered one exactly.
    bool findPointInJob(std::uint8_t itemType, SOR_CoordPointC& point) const;
    void startPointSearch(CommandC*& command, std::int16_t mode, bool wildcard);

    std::int32_t getResult() const { return m_result; }
    FixStringT& getPointId() { return m_pointId; }
    const FixStringT& getSavedPointId() const { return m_savedPointId; }
    PointNoAdgC& getPointIdField() const { return *m_pointIdField; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void onSoftkey(CommandC*& command);
    void onEntry(CommandC*& command);
    CommandC* makeClose();

    FixStringT m_pointId;
    SetOrientationDataT* m_data;
    std::int32_t m_result;
    DlgCmdC m_closeCommand;
    UserCmdC m_userCommand;
    PointNoAdgC* m_pointIdField;
    DistanceAdgC* m_reflectorHeightField;
    SoftkeysAdgC* m_softkeys;
    FixStringT m_savedPointId;
};
