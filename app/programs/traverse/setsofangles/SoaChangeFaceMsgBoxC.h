#pragma once
#include <cstdint>

#include "app/services/TableMsgBoxC.h"

// Turn the telescope (31660): beeps when built and stays, whatever key is
// pressed, until a measurement event finds the instrument in the requested
// face (0 face I, 1 face II); then it answers 1.
class SoaChangeFaceMsgBoxC : public TableMsgBoxC
{
public:
    static constexpr std::int16_t BOX_ID = 31660;

    explicit SoaChangeFaceMsgBoxC(std::int16_t face);
    ~SoaChangeFaceMsgBoxC() override;

    void handleEvent(EventC* event, CommandC*& command) override;
    void onKey(EventC* event, CommandC*& command) override;
    std::int16_t getRequestedFace() const { return m_face; }

private:
    std::int16_t m_face;
};
