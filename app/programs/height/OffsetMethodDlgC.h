#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/UserDialogAdgC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/height/ChineseOSTCoordPointC.h"

class ChineseOffsetMeasureApplC;
class PointNoAdgC;
class SoftkeysAdgC;

// What the offsets program's angle, single-distance and cylinder dialogs
// share: the point id from text 11, the reflector height 0.0 and the offset
// values off while the dialog is active, the keys (escape, user keys, the
// function-key menu), the station read and the recording of a result as a
// hidden-point target of the program.
class OffsetMethodDlgC : public UserDialogAdgC
{
public:
    static constexpr std::uint8_t PROGRAM_CODE = 11;
    // Dialog values the program acts on.
    static constexpr std::int32_t VALUE_BACK = 4;
    static constexpr std::int32_t VALUE_END = 13;

    enum StoreT : std::int32_t
    {
        STORE_FAILED = 0,
        STORE_DONE = 1,
        // Records go to the serial interface: nothing stored or sent, its box shown.
        STORE_SERIAL = 2,
    };

    ~OffsetMethodDlgC() override;
    OffsetMethodDlgC(const OffsetMethodDlgC&) = delete;
    OffsetMethodDlgC& operator=(const OffsetMethodDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override;

    // The result as a target record of the program under the dialog's id,
    // which is incremented whatever follows; text 11 gets it on success.
    StoreT storeResult(double easting, double northing, double height, const FixStringT* code);
    // Values 84 to 86 (ten tries each) and 88; a missing one stays missing.
    static ChineseOSTCoordPointC readStation();
    static double readValue(unsigned short id, std::int32_t relation);

    const FixStringT& getPointId() const { return m_pointId; }
    void setPointId(const FixStringT& id) { m_pointId = id; }
    double getSavedReflectorHeight() const { return m_savedReflectorHeight; }

protected:
    OffsetMethodDlgC(std::int16_t dialogId, ChineseOffsetMeasureApplC* application, std::int16_t pointField,
                     std::int16_t softkeyBar);

    // The result fields back to missing (each activation).
    virtual void clearResults() = 0;
    virtual void onAngleUpdate() = 0;
    virtual void onSoftkey(std::int16_t key, CommandC*& command) = 0;
    // A key of the dialog's own, taken before the fields see it; true when
    // it was used.
    virtual bool onOwnKey(std::int32_t code);
    virtual bool fieldsUsable() const = 0;

    // The command becomes the answer to the program with the value.
    void answer(CommandC*& command, std::int32_t value);
    static void nop(CommandC*& command);
    // The recorded box, or nothing when the serial box said it already.
    static void showRecorded(StoreT stored);
    // A record softkey: with a distance and a successful record its box and
    // the end of the program; otherwise the box that nothing was recorded.
    void recordShown(CommandC*& command, double easting, double northing, double height, const FixStringT* code);

    ChineseOffsetMeasureApplC* m_app;
    UserDlgCmdC m_command;
    FixStringT m_pointId;
    PointNoAdgC* m_pointField;
    SoftkeysAdgC* m_softkeys;

private:
    void onKey(std::int32_t code, CommandC*& command);

    double m_savedReflectorHeight;
    std::int16_t m_savedOffsetFlag;
};
