#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/services/PointLookupC.h"
#include "devices/interface/DunvTypes.h"

class AreaC;
class AreaCalcC;
class DistanceAdgC;
class LeafEdAdgC;
class PointNoAdgC;
class SoftkeysAdgC;

// What the area program's three measuring dialogs (4900 boundary points,
// 4970/4971 height points, 4972 plane points) share: point id, angles,
// measured (relation 23) and live (relation 22) distances and coordinates,
// the reflector height, the point search and the keys and softkeys that
// work the same in all three. The dialogs answer the program with a
// UserDlgCmdC aimed at themselves.
class AreaMeasBaseDlgC : public UserDialogAdgC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 104;
    static constexpr std::int16_t POINT_ID = 4902;
    static constexpr std::int16_t HZ = 4903;
    static constexpr std::int16_t V = 4904;
    // Relation 23, relation 22 and the copy of 23: slope, horizontal, height
    // difference at 4905.., 4908.., 4911...
    static constexpr std::int16_t SLOPE = 4905;
    static constexpr std::int16_t REFLECTOR_HEIGHT = 4914;
    // East, north, height at 4915/4916, 4917/4918, 4919/4920 (23/22).
    static constexpr std::int16_t EASTING = 4915;
    static constexpr std::int16_t SOFTKEY_BAR = 4925;
    static constexpr std::int16_t KEY_SEARCH_WILDCARD = 4926;
    static constexpr std::int16_t KEY_SEARCH = 4927;
    static constexpr std::int16_t KEY_SEARCH_TAKEN = 4928;
    static constexpr std::int16_t KEY_RECORD_AREA = 4929;
    static constexpr std::int16_t KEY_EDM = 4930;
    static constexpr std::int16_t KEY_ALL = 4931;
    static constexpr std::int16_t KEY_DIST = 4932;
    static constexpr std::int16_t KEY_REC = 4933;

    AreaMeasBaseDlgC(std::int16_t dialogId, AreaC* application);
    ~AreaMeasBaseDlgC() override;
    AreaMeasBaseDlgC(const AreaMeasBaseDlgC&) = delete;
    AreaMeasBaseDlgC& operator=(const AreaMeasBaseDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}

    FixStringT& getPointId() { return m_pointId; }
    // The measured (relation 23) or live (22) value of system value 31, 32,
    // 33, 81, 82 or 83 as last read.
    double getMeasured(unsigned short sysValue) const;
    double getLive(unsigned short sysValue) const;
    bool isSearchPending() const { return m_searchPending; }

protected:
    // ALL and REC: measure (ALL) or check the distance (REC), then hand the
    // point to takeRecordedPoint; without a distance the values are read
    // again and nothing is taken. The boundary dialog has its own.
    virtual void measureAndRecord(CommandC*& command);
    virtual void recordOnly(CommandC*& command);
    // Records the measured point and takes it; answers the program or
    // leaves a NopCmdC.
    virtual void takeRecordedPoint(CommandC*& command);
    // The found point of a finished search.
    virtual void takeFoundPoint() = 0;
    virtual void onOwnSoftkey(std::int16_t softkey, CommandC*& command);
    virtual void onEscape(CommandC*& command);
    virtual void refreshResults() {}
    // Item filter kind of the point search.
    virtual std::int32_t searchFilter() const { return 2; }

    void measureOnly(CommandC*& command);
    void readValues(VALUE_RELATION relation);
    void readBothValueSets();
    // Compensator and prism checks and the distance test before REC; false
    // (box shown) when it must not record.
    bool prepareRecord();
    void searchPoint(std::int16_t softkey, CommandC*& command);
    // The id the job's search found into the point id; false without one.
    bool readFoundPoint(double* easting, double* northing, double* height);
    void answer(std::int32_t value, CommandC*& command);
    void addSoftkey(std::int16_t softkey);
    void afterRecord();

    AreaC* m_application;
    AreaCalcC* m_calc;
    PointLookupC m_lookup;
    bool m_searchPending;
    FixStringT m_pointId;

private:
    static constexpr int VALUES = 17;

    UserCmdC m_command;
    // 4903 to 4920 without 4914.
    double m_values[VALUES];
    double m_reflectorHeight;
    PointNoAdgC* m_pointIdField;
    DistanceAdgC* m_reflectorHeightField;
    LeafEdAdgC* m_fields[VALUES];
    SoftkeysAdgC* m_softkeys;
};
