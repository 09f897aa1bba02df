#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/programs/traverse/traverse/CommonBaseDlgC.h"
#include "app/programs/traverse/traverse/PointSearchHandlerC.h"
#include "app/programs/traverse/traverse/TraPointC.h"

class DistanceAdgC;
class PointNoAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// A known point of the traverse (17050) by its kind: the start station (0),
// the next station of an open traverse (1, on page 1 with its id locked),
// the start backsight (2), a check point (3), the end station (4, the
// instrument height locked) and the end reference (5). The point comes from
// the point search (its id, the list or the coordinate entry) or from the
// traverse; continue shows once it has an id and plan coordinates, and
// stores it with its height and code where its kind belongs: the
// instrument's station (0, 1), the traverse's backsight, check point or
// foresight, or the computation's end point and end reference.
class TraDefinePointDlgC : public CommonBaseDlgC, public PointSearchHandlerC
{
public:
    static constexpr std::int16_t DIALOG_ID = 17050;
    static constexpr std::int16_t TITLE_FIELD = 17051;
    static constexpr std::int16_t POINT_LABEL = 17052;
    static constexpr std::int16_t POINT_FIELD = 17053;
    static constexpr std::int16_t HEIGHT_LABEL = 17054;
    static constexpr std::int16_t HEIGHT_FIELD = 17055;
    static constexpr std::int16_t CODE_FIELD = 17056;
    static constexpr std::int16_t SOFTKEY_BAR = 17057;
    static constexpr std::int16_t KEY_CONTINUE = 17058;
    static constexpr std::int16_t KEY_SEARCH = 17059;
    static constexpr std::int16_t KEY_LIST = 17060;
    static constexpr std::int16_t KEY_ENTER = 17061;
    static constexpr std::int16_t KEY_LEVEL = 17062;
    static constexpr std::int16_t NO_POINT_BOX = 17290;
    static constexpr std::int32_t ANSWER_DONE = 10;

    enum KindT : std::int32_t
    {
        KIND_START_STATION = 0,
        KIND_NEXT_STATION = 1,
        KIND_START_BACKSIGHT = 2,
        KIND_CHECK_POINT = 3,
        KIND_END_STATION = 4,
        KIND_END_REFERENCE = 5,
    };

    explicit TraDefinePointDlgC(std::int32_t kind);
    ~TraDefinePointDlgC() override;
    TraDefinePointDlgC(const TraDefinePointDlgC&) = delete;
    TraDefinePointDlgC& operator=(const TraDefinePointDlgC&) = delete;

    void filterCommand(CommandC*& command) override;
    void activate() override;
    void deactivate() override {}

    void setUpForKind();
    // Stores the point; a no-operation when the point or its height is
    // refused, else dialog value 10.
    CommandC* accept();

    std::int32_t getDefineKind() const { return m_kind; }
    const TraPointC& getPoint() const { return m_point; }
    bool isPointValid() const { return m_pointValid; }
    double getHeight() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    FixStringT& getCodeText() { return m_code; }
    const FixStringT& getTitleText() const { return m_title; }
    const FixStringT& getPointLabel() const { return m_pointLabel; }
    const FixStringT& getHeightLabel() const { return m_heightLabel; }
    PointNoAdgC& getPointField() const { return *m_pointField; }
    DistanceAdgC& getHeightField() const { return *m_heightField; }
    SoftkeysAdgC& getSoftkeys() const { return *m_softkeys; }

private:
    void takeFoundPoint();
    // The point passes the check of its kind: an id and plan coordinates; a
    // check point an id and any coordinate.
    bool isPointUsable() const;
    void updateContinue();
    static void lock(AdgetC& adget);

    std::int32_t m_kind;
    TraPointC m_point;
    bool m_pointValid;
    double m_height;
    FixStringT m_title;
    FixStringT m_pointLabel;
    FixStringT m_heightLabel;
    FixStringT m_code;
    UserCmdC m_command;
    TitleStringAdgC* m_titleField;
    StringAdgC* m_pointLabelField;
    PointNoAdgC* m_pointField;
    StringAdgC* m_heightLabelField;
    DistanceAdgC* m_heightField;
    StringAdgC* m_codeField;
    SoftkeysAdgC* m_softkeys;
};
