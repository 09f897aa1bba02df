#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DamApplC;
class DxfImportC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;
class TitleStringAdgC;

// The layers of a drawing (14780), six a page, each chosen or not for the
// import. Opened by the DXF options when the drawing has more than one
// layer; the choices live in the importer's option record, which goes back
// to the options or on to the import.
class DAMDXFLayerDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14780;
    static constexpr std::int16_t FIRST_NAME_FIELD = 14781; // to 14786
    static constexpr std::int16_t FIRST_ROW_LIST = 14787;   // to 14792
    static constexpr std::int16_t TITLE_LINE = 14793;
    static constexpr std::int16_t SOFTKEYS = 14794;
    static constexpr std::int16_t SOFTKEY_BACK = 14795;
    static constexpr std::int16_t SOFTKEY_CONTINUE = 14796;
    static constexpr TEXT_ID TITLE_TEXT = 14780;
    static constexpr int ROWS = 6;
    static constexpr std::size_t NAME_CUT = 34;
    static constexpr std::size_t NAME_SHOWN = 20;
    static constexpr std::uint32_t NAME_WIDTH = 20;

    DAMDXFLayerDlgC(DamApplC& application, std::unique_ptr<DxfImportC> record, bool append);
    ~DAMDXFLayerDlgC() override;
    DAMDXFLayerDlgC(const DAMDXFLayerDlgC&) = delete;
    DAMDXFLayerDlgC& operator=(const DAMDXFLayerDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}

    void sortLayers();
    void showRows();
    void showTitle();
    void updateContinue();
    CommandC* onContinue();
    CommandC* onBack();

    // The shown part of a layer name: its first 34 characters, of which
    // the last 20 when longer.
    static void shownName(const char* name, char* out, std::size_t size);

    DxfImportC& record() { return *m_record; }
    const FixStringT& rowText(int row) const { return m_rowTexts[row]; }
    const FixStringT& getTitle() const { return m_title; }
    SelectionListAdgC& rowList(int row) { return *m_rowLists[row]; }
    std::int32_t getContinueState() const;
    std::uint16_t getIndex() const { return m_index; }
    std::uint16_t getRow() const { return m_row; }

private:
    void onKey(std::int32_t key, CommandC*& command);
    void takeRowChoice();

    DamApplC& m_application;
    std::unique_ptr<DxfImportC> m_record;
    bool m_append;
    FixStringT m_rowTexts[ROWS];
    FixStringT m_titleText;
    FixStringT m_title;
    std::uint16_t m_index;
    std::uint16_t m_row;
    UserCmdC m_command;
    StringAdgC* m_nameFields[ROWS];
    SelectionListAdgC* m_rowLists[ROWS];
    TitleStringAdgC* m_titleLine;
    SoftkeysAdgC* m_softkeys;
};
