#pragma once

#include "app/framework/MenuBoxesIC.h"

// The menus' dialogs as the common services reach them.
class MenuBoxesC : public MenuBoxesIC
{
public:
    // Installs one when the slot is empty (tests may have their own).
    static void installIfEmpty();
    // Empties the slot it holds and deletes it.
    static void destroyInstance();

    void runLevelDialog() override;
    void switchEdmTargetToPrism() override;
    bool runConnectionBox(SystemMsgBoxesIC::BoxT box, int& answer) override;

private:
    static MenuBoxesC* s_instance;
};
