#pragma once
#include <cstdint>
#include <memory>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDialogAdgC.h"

class DamApplC;
class DistanceAdgC;
class DxfImportC;
class SelectionListAdgC;
class SoftkeysAdgC;
class StringAdgC;

// The DXF import options (14760), opened by the import target-name dialog
// for a drawing: the prefix of generated point ids, whether lines and block
// references give points, the height test value and the attribute tag that
// carries point ids. Built from the target-name dialog it scans the drawing
// for its layers and tags. The options live in the importer's own option
// record, which goes on to the layer choice (more than one layer) or to the
// import.
class DAMDXFOptionDlgC : public UserDialogAdgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 14760;
    static constexpr std::int16_t PREFIX_FIELD = 14761;
    static constexpr std::int16_t LINES_LIST = 14762;
    static constexpr std::int16_t BLOCKS_LIST = 14763;
    static constexpr std::int16_t HEIGHT_FIELD = 14764;
    static constexpr std::int16_t TAG_LIST = 14765;
    static constexpr std::int16_t TAG_LABEL = 14766;
    static constexpr std::int16_t SOFTKEYS = 14767;
    static constexpr std::int16_t SOFTKEY_BACK = 14768;
    static constexpr std::int16_t SOFTKEY_CONTINUE = 14769;
    static constexpr TEXT_ID PREFIX_TEXT = 14762;
    static constexpr TEXT_ID TAG_LABEL_TEXT = 14764;
    // Z plus this value within 0.001 of zero: a point without height.
    static constexpr double DEFAULT_HEIGHT_TEST = -9999.999;
    // "*", "/" and the class of bit 4 are refused in a new prefix.
    static constexpr std::uint32_t PREFIX_OPTIONS = 7;
    static constexpr std::uint32_t TAG_LABEL_WIDTH = 20;

    // From the target-name dialog: a new record for the job; the drawing is
    // scanned when the dialog is activated.
    DAMDXFOptionDlgC(DamApplC& application, const char* jobName, bool append);
    // Back from the layer choice, with its record: no scan.
    DAMDXFOptionDlgC(DamApplC& application, std::unique_ptr<DxfImportC> record, bool append);
    ~DAMDXFOptionDlgC() override;
    DAMDXFOptionDlgC(const DAMDXFOptionDlgC&) = delete;
    DAMDXFOptionDlgC& operator=(const DAMDXFOptionDlgC&) = delete;

    void handleEvent(EventC* event, CommandC*& command) override;
    void filterCommand(CommandC*& command) override;
    bool isUsable() const override;
    void activate() override;
    void deactivate() override {}

    void scanFile();
    CommandC* onContinue();
    CommandC* onBack();

    DxfImportC& record() { return *m_record; }
    SelectionListAdgC& linesList() { return *m_lines; }
    SelectionListAdgC& blocksList() { return *m_blocks; }
    SelectionListAdgC& tagList() { return *m_tagList; }
    StringAdgC& tagLabelField() { return *m_tagLabelField; }
    StringAdgC& prefixField() { return *m_prefixField; }
    FixStringT& prefix() { return m_prefix; }
    double& heightTest() { return m_height; }
    const FixStringT& getTagText() const { return m_tagText; }
    std::uint16_t getTagIndex() const { return m_tagIndex; }
    bool scansOnActivate() const { return m_scanOnActivate != 0; }

private:
    void build();
    void onKey(std::int32_t key, CommandC*& command);
    void showTag();
    void stepTag(bool forward);

    DamApplC& m_application;
    std::unique_ptr<DxfImportC> m_record;
    bool m_append;
    std::uint8_t m_scanOnActivate;
    FixStringT m_prefix;
    FixStringT m_tagText;
    FixStringT m_tagLabel;
    double m_height;
    std::uint16_t m_tagIndex;
    UserCmdC m_command;
    StringAdgC* m_prefixField;
    StringAdgC* m_tagLabelField;
    DistanceAdgC* m_heightField;
    SelectionListAdgC* m_lines;
    SelectionListAdgC* m_blocks;
    SelectionListAdgC* m_tagList;
    SoftkeysAdgC* m_softkeys;
};
