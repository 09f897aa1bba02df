#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/JobStorageIC.h"
#include "app/storage/FSRecordRefT.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"

// The one storage object of the application library: owns the connection
// and the job database engine and offers the row operations of the records.
// Created on first use on the application thread; failures are answered as
// false, -1 or an empty result, never shown.
class FSStorageC : public JobStorageIC
{
public:
    enum TransactionT
    {
        TRANSACTION_BEGIN = 0,
        TRANSACTION_COMMIT = 1,
        TRANSACTION_ROLLBACK = 2,
    };
    static constexpr float FULL_RATIO = 0.9999f;
    static constexpr float FULL_RELEASE_RATIO = 0.9994f;

    static FSStorageC* getInstance();
    static void destroyInstance();

    ISDatabaseC& getDatabase() { return m_database; }
    ISConnectionC& getConnection() { return m_connection; }

    bool isOpenFailed() const override { return m_openFailed; }
    void setOpenFailed(bool failed) override { m_openFailed = failed; }
    bool isMemoryFull() const { return m_memoryFull; }
    void setMemoryFull(bool full) { m_memoryFull = full; }
    void closeDatabase() override;
    bool openDatabase() override;

    bool checkMemoryFull(float* ratio);
    bool transaction(int kind);
    bool analyze();
    bool hasJobs(bool force);
    int countItems(const std::string& jobName, int contentType, int group);

    bool insertRow(const std::string& jobName, int contentType, uint8_t itemType, const std::string& textId,
                   const uint8_t* blob, int length, FSRecordRefT& ref);
    bool updateRow(const std::string& jobName, int contentType, uint8_t itemType, const std::string& textId,
                   const uint8_t* blob, int length, const FSRecordRefT& ref);
    bool loadRow(const FSRecordRefT& ref, uint8_t& itemType, uint16_t& flags, std::vector<uint8_t>& blob);
    bool loadBlob(const FSRecordRefT& ref, std::vector<uint8_t>& blob);
    bool deleteRow(const FSRecordRefT& ref, uint8_t itemType);
    bool getFlags(const FSRecordRefT& ref, uint16_t& flags);
    bool setFlags(const FSRecordRefT& ref, uint16_t flags);
    bool getItemType(const FSRecordRefT& ref, uint8_t& itemType);
    int getContentType(const FSRecordRefT& ref);
    // Texts of at most 16 characters; a longer stored text gives "".
    bool getJobName(const FSRecordRefT& ref, std::string& name);
    bool getTextId(const FSRecordRefT& ref, std::string& textId);
    // name nullptr: every job of the content type.
    bool deleteJobs(const std::string* jobName, int contentType);

    // Text ids are stored with lower-case letters raised.
    static std::string upperTextId(const std::string& textId);

private:
    FSStorageC();
    ~FSStorageC() override;
    bool open();
    bool aliasOf(const FSRecordRefT& ref, std::string& alias);
    bool readTextColumn(const std::string& sql, const ISConnectionC::ValuesT& values, std::string& text);

    ISConnectionC m_connection;
    ISDatabaseC m_database;
    bool m_openFailed = false;
    bool m_memoryFull = false;
    bool m_hasJobs = false;

    static FSStorageC* s_instance;
};
