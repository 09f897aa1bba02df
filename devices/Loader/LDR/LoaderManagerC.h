#pragma once
#include "devices/Loader/LDR/LoaderFactory.h"
#include "devices/Loader/LDR/LoaderManagerIC.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class LoaderIC;

// The upload manager: hands the physical objects of a loader file, one after
// another, to the loader of each type, with a budget of tries for calls in
// the wrong state. One upload at a time; no lock.
class LoaderManagerC : public LoaderManagerIC
{
public:
    enum StateT : int16_t
    {
        STATE_IDLE = 0,
        STATE_OPEN = 1,    // waiting for the next physical object
        STATE_LOADING = 2, // a physical object takes body blocks
    };

    // The process-wide manager (never destroyed); with create it is made on
    // first use and takes the slot when the slot is empty.
    static LoaderManagerC* getInstance(bool create);

    LoaderManagerC();
    ~LoaderManagerC() override;
    LoaderManagerC(const LoaderManagerC&) = delete;
    LoaderManagerC& operator=(const LoaderManagerC&) = delete;

    short runUploadWithBusyFlag(const char* file) override;
    short getHeaderData(char* file, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>& list) override;
    bool isUploadBusy() const override { return m_uploadBusy.load() != 0; }

    // Without a list only the logical header is read. Changes no state.
    short getHeaderData(const char* path, LDR::LogObjHdrT& header, std::vector<LDR::CommonPhyHdrT>* list);
    short uploadFromFile(const char* path);

    short startUpload(int tries);
    short startLoader(const uint8_t* rawHeader, size_t length);
    short isPhyObjLoaded();
    short loadPhyObjData(const uint8_t* data, uint32_t length, uint32_t block);
    short finishPhyObjLoad();
    short finishUpload();
    void abortUpload();

    int state() const { return m_state; }
    int triesLeft() const { return m_triesLeft; }
    uint32_t blocks() const { return m_blocks; }
    // The file being uploaded (the loaders open it by this name); empty between uploads.
    const std::string& fileName() const { return m_fileName; }
    // Replaces the factory (empty: none); the current loader goes first.
    void setFactory(std::unique_ptr<LoaderFactory> factory);

private:
    // Uses a try: the code while tries remain, else 6 with the manager idle.
    short useTry(short code);
    void destroyLoader();
    void toIdle();

    int16_t m_state = STATE_IDLE;
    uint8_t m_tries = 0;
    int8_t m_triesLeft = 0;
    std::unique_ptr<LoaderFactory> m_factory;
    LoaderIC* m_loader = nullptr;
    uint32_t m_blocks = 0;
    std::string m_fileName;
    std::atomic<uint8_t> m_uploadBusy{0};
};
