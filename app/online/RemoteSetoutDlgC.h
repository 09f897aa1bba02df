#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class AngleAdgC;
class DistanceAdgC;
class PointNoAdgC;

// The remote set-out dialog (8520) over the main menu: the distance still
// to go to the point the other maker's field software sets out (temporary
// value 34), the angles, measuring (key 25) and recording (key 26), and the
// requests of statuses 215 to 217 while it is open. Closing it ends the mode.
class RemoteSetoutDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8520;
    static constexpr std::int16_t POINT_ID_FIELD = 8521;
    static constexpr std::int16_t HZ_FIELD = 8522;
    static constexpr std::int16_t V_FIELD = 8523;
    static constexpr std::int16_t TO_GO_FIELD = 8524;
    static constexpr std::int16_t HORIZONTAL_FIELD = 8525;
    static constexpr std::int16_t REFLECTOR_FIELD = 8526;

    RemoteSetoutDlgC();
    ~RemoteSetoutDlgC() override;
    RemoteSetoutDlgC(const RemoteSetoutDlgC&) = delete;
    RemoteSetoutDlgC& operator=(const RemoteSetoutDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;

    double getTarget() const { return m_target; }
    double getDistanceToGo() const { return m_toGo; }
    double getHorizontal() const { return m_horizontal; }
    const FixStringT& getPointId() const { return m_pointId; }

private:
    void onKey(std::int32_t key, CommandC*& command);
    void onMeasurement(CommandC*& command);
    void onPoolData(std::int32_t pool, std::uint16_t entry, CommandC*& command);
    // Temporary value 24 as a direction when it is a valid packed angle.
    void takeDirection();
    void setDirection(double packed);
    void updateDistances();
    void refreshAngles();

    UserCmdC m_command;
    FixStringT m_pointId;
    double m_hz;
    double m_v;
    double m_toGo;
    double m_horizontal;
    double m_reflectorHeight;
    double m_target;
    PointNoAdgC* m_pointIdField;
    AngleAdgC* m_hzField;
    AngleAdgC* m_vField;
    DistanceAdgC* m_toGoField;
    DistanceAdgC* m_horizontalField;
    DistanceAdgC* m_reflectorField;
};
