#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class CoordinateAdgC;
class DistanceAdgC;
class PointNoAdgC;
class ProDataC;
class SoftkeysAdgC;

// The three point dialogs of the point projection, one design over the
// dialog id B: base point 1 (22020), base point 2 (22030) and the point to
// project (22050). A point id and its coordinates, typed in, measured or
// found in the job; accept hands the point to the projection data and opens
// the next step. Adgets at B plus the offsets below.
class ProPointDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t BASE_POINT_1 = 22020;
    static constexpr std::int16_t BASE_POINT_2 = 22030;
    static constexpr std::int16_t PROJECT_POINT = 22050;
    enum OffsetT : std::int16_t
    {
        POINT_ID = 1,
        NORTH = 2,
        EAST = 3,
        HEIGHT = 4,
        SOFTKEY_BAR = 5,
        KEY_SEARCH_ENTRY = 6,
        KEY_SEARCH = 7,
        KEY_MEASURE = 8,
        KEY_ACCEPT = 9,
    };
    // The program code of the measurements and quick functions.
    static constexpr std::uint8_t MEASURE_CODE = 108;

    explicit ProPointDlgC(std::int16_t dialogId);
    ~ProPointDlgC() override;
    ProPointDlgC(const ProPointDlgC&) = delete;
    ProPointDlgC& operator=(const ProPointDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    FixStringT& getPointId() { return m_pointId; }
    double getNorth() const { return m_north; }
    double getEast() const { return m_east; }
    double getHeight() const { return m_height; }
    void setCoordinates(double north, double east, double height);
    // A distance was measured in the dialog since its activation and its
    // coordinates are shown.
    bool isMeasuredHere() const { return m_measuredHere; }

private:
    std::int16_t id(std::int16_t offset) const { return static_cast<std::int16_t>(getId() + offset); }
    std::int32_t kind() const;
    void onKey(EventC* event, CommandC*& command);
    void readMeasured();
    void measure(CommandC*& command);
    void search(CommandC*& command, bool entry);
    void accept(CommandC*& command);

    ProDataC* m_data;
    UserCmdC m_command;
    FixStringT m_pointId;
    double m_north;
    double m_east;
    double m_height;
    bool m_measuredHere;
    bool m_firstActivation;
    PointNoAdgC* m_idField;
    CoordinateAdgC* m_northField;
    CoordinateAdgC* m_eastField;
    DistanceAdgC* m_heightField;
    SoftkeysAdgC* m_softkeys;
};
