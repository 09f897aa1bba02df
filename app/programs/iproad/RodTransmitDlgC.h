#pragma once
#include <cstdint>
#include <string>

#include "app/framework/FixStringT.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/programs/iproad/RodDataDlgC.h"
#include "app/programs/iproad/RodRoadFileC.h"

class SelectionListAdgC;
class SoftkeysAdgC;

// The road files (31142): the direction, the device (the stick), the kind
// and the file name; start runs one transfer between the job and the
// folder "\Road" of the stick.
class RodTransmitDlgC : public RodDataDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 31142;
    static constexpr std::int16_t DIRECTION_LIST = 31143;
    static constexpr std::int16_t KIND_LIST = 31144;
    static constexpr std::int16_t FILE_LIST = 31145;
    static constexpr std::int16_t SOFTKEY_BAR = 31146;
    static constexpr std::int16_t START_SOFTKEY = 31147;
    static constexpr std::int16_t LEAVE_SOFTKEY = 31148;
    static constexpr std::int16_t DEVICE_LIST = 31361;
    static constexpr TEXT_ID DOWNLOAD_FILE_TEXT = 13570;
    static constexpr TEXT_ID UPLOAD_FILE_TEXT = 13571;
    static constexpr TEXT_ID UPLOAD_TEXT = 13572;
    static constexpr TEXT_ID DOWNLOAD_TEXT = 13573;
    static constexpr TEXT_ID FIXED_POINTS_TEXT = 13574;
    static constexpr TEXT_ID STAKE_RESULTS_TEXT = 13575;
    static constexpr TEXT_ID CROSS_SECTIONS_TEXT = 13576;
    static constexpr TEXT_ID PRINCIPAL_POINTS_TEXT = 13577;
    static constexpr TEXT_ID STICK_TEXT = 7932;
    static constexpr std::int32_t VALUE_MAIN_MENU = 13;

    RodTransmitDlgC();
    ~RodTransmitDlgC() override;
    RodTransmitDlgC(const RodTransmitDlgC&) = delete;
    RodTransmitDlgC& operator=(const RodTransmitDlgC&) = delete;


    // The kinds and the file name of the chosen direction, first selected.
    void refillKindLists();
    // Chooses the direction (0 upload, 1 download) and the kind (its place
    // in the list) as the operator would.
    void choose(std::uint16_t direction, std::uint16_t kind);
    // 1 when a transfer ran, 0 when it was refused.
    int startTransfer();

    void downloadFixedPoints() { download(RodRoadFileC::ROD_FILE_FIXED_POINTS); }
    void downloadStakeResults() { download(RodRoadFileC::ROD_FILE_STAKE_RESULTS); }
    void downloadCrossSectionPoints() { download(RodRoadFileC::ROD_FILE_CROSS_SECTIONS); }
    void downloadPrincipalPoints() { download(RodRoadFileC::ROD_FILE_PRINCIPAL_POINTS); }
    void uploadFixedPoints() { upload(RodRoadFileC::ROD_FILE_FIXED_POINTS); }
    void uploadPrincipalPoints() { upload(RodRoadFileC::ROD_FILE_PRINCIPAL_POINTS); }
    bool deleteAllPrincipalPoints();
    bool deleteAllFixedPoints();

    const std::u16string& getFilePath() const { return m_filePath; }

    // 1 while a transfer runs.
    std::uint8_t m_running;
    // Records written by the last download.
    std::uint16_t m_recordCounter;

protected:
    void onCommand(CommandC*& command) override;
    void onUserCommand(CommandC*& command) override;
    bool areAdgetsUsable() const override;

private:
    void download(RodRoadFileC::KindT kind);
    void upload(RodRoadFileC::KindT kind);
    void clearList(SelectionListAdgC* list);

    UserDlgCmdC m_command;
    UserCmdC m_userCommand;
    SoftkeysAdgC* m_softkeys;
    SelectionListAdgC* m_directionList;
    SelectionListAdgC* m_deviceList;
    SelectionListAdgC* m_kindList;
    SelectionListAdgC* m_fileList;
    FixStringT m_jobName;
    std::u16string m_folderPath;
    std::u16string m_filePath;
};
