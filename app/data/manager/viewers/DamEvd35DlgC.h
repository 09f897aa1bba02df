#pragma once
#include <cstdint>

#include "app/data/manager/DamViewerT.h"
#include "app/storage/FSThematicCodingValueC.h"

// The code record (item type 13) in the data manager (dialog 7310): code,
// description, point id and eight attributes with the names of the coding
// scheme in force; its softkeys delete the code (with its scheme) and edit it.
class DamEvd35DlgC : public DamViewerT<FSThematicCodingValueC, DamEvd35DlgC>
{
public:
    static constexpr std::int16_t DIALOG_ID = 7310;
    static constexpr std::int16_t SOFTKEY_DELETE = 7339;
    static constexpr std::int16_t SOFTKEY_EDIT = 7340;
    static constexpr TEXT_ID TITLE_TEXT = 7895;
    static constexpr int ATTRIBUTES = 8;
    // Text members: title, code, description, point id, then the eight names
    // and the eight values.
    static constexpr int TEXT_CODE = 1;
    static constexpr int TEXT_DESCRIPTION = 2;
    static constexpr int TEXT_POINT_ID = 3;
    static constexpr int TEXT_FIRST_NAME = 4;
    static constexpr int TEXT_FIRST_VALUE = TEXT_FIRST_NAME + ATTRIBUTES;

    explicit DamEvd35DlgC(DamApplC& application);

    // A record that does not load empties every line but the title.
    void showRecord(const FSRecordRefT& ref) override;
    void filterCommand(CommandC*& command) override;
    void deleteCode(CommandC*& command);
    void editCode(CommandC*& command);

protected:
    void fill(FSThematicCodingValueC& record) override;
};
