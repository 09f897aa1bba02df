#pragma once
#include <cstdint>

#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSTolTraverseC.h"

// The named tolerance sets of the underground programs: 0 "Primary",
// 1 "Secondary", 2 "Tertiary" (the instrument's, kept in the job
// "Tolerance" and in their system values) and 3 "Uploaded" (one that came
// inside the current job). One list at a time, made on first use and
// deleted by the tolerance program when it ends.
class TolSetListT
{
public:
    static constexpr int PRIMARY = 0;
    static constexpr int SECONDARY = 1;
    static constexpr int TERTIARY = 2;
    static constexpr int UPLOADED = 3;
    static constexpr int SET_COUNT = 4;
    // The application id of a set stored in a measurement job.
    static constexpr std::uint8_t JOB_SET_APP_ID = 100;

    // Null only when no memory is left.
    static TolSetListT* instance();
    // Counts the lists made: a holder of a list tells by it whether its list
    // is still the one (a new list may take the old one's address).
    static unsigned getGeneration() { return s_generation; }
    static void destroyInstance();

    // 87, 116 and 117 as given; any other code is kept as 116.
    void setProgramCode(std::uint8_t code);
    std::uint8_t getProgramCode() const { return m_programCode; }

    // Every set (the instrument's created from their system values where the
    // job "Tolerance" lacks them), then the current set from the newest set
    // record of the current job.
    void loadAll();
    void loadSet(int index);
    // A new record of set index (the instrument's from their system values)
    // inserted into the job "Tolerance" and copied into the list; false, with
    // the memory box, when it could not be stored.
    bool createDefaultSet(int index, FSRecordRefT& ref);

    // With fromJob the newest set record of the current job (remembered as
    // the stored reference), else (or without one) a copy of the current set.
    FSTolTraverseC getJobOrCurrentSet(bool fromJob);
    // By the record's name into its place of the list; an instrument set
    // also into its system values. Any other name changes nothing.
    void applySet(const FSTolTraverseC& record);
    // The instrument sets as new records into the job "Tolerance", one after
    // the other; the first that fails stops them (those stored stay) and
    // shows the memory box.
    bool storeAllSets();
    // The set into the current measurement job (the default job opened or
    // made when there is none), marked with the job sets' application id;
    // the memory box when nothing was stored. The set becomes current only
    // once it is in the job.
    bool storeSetInJob(int index);

    void setCurrentSet(int index);
    int getCurrentSet() const { return m_activeSet; }
    bool hasUploadedSet() const { return m_uploadedPresent; }
    FSTolTraverseC getSet(int index) const;
    const FSRecordRefT& getStoredRef() const { return m_storedRef; }

    // "Primary" ... "Uploaded"; null outside 0 to 3.
    static const char* setName(int index);
    // The index of a set name, -1 for any other.
    static int indexOfName(const char* name);
    static bool isValidIndex(int index) { return index >= 0 && index < SET_COUNT; }

private:
    TolSetListT();
    void showMemoryFull() const;
    // A new record of set index stamped now with the list's code; the
    // instrument's from their system values.
    FSTolTraverseC makeDefaultSet(int index) const;

    FSRecordRefT m_storedRef;
    FSTolTraverseC m_sets[SET_COUNT];
    int m_activeSet;
    bool m_uploadedPresent;
    std::uint8_t m_programCode;

    static TolSetListT* s_instance;
    static unsigned s_generation;
};
