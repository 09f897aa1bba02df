#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/storage/FSRecordRefT.h"

// The traverse configuration: set check, set tolerance, measuring order,
// number of sets and the three texts. It lives in system values (statuses
// 319 to 321, value 1243, texts 1007 to 1009) and is stored in the job as
// one configuration record; the station observations are built from it.
class TraConfigT
{
public:
    static constexpr double DEFAULT_SET_TOLERANCE = 4.8481e-05;

    // Texts empty, no stored record, then as reload.
    TraConfigT();

    // From the system values when value 1243 reads and is not 0, else the
    // defaults; clears the changed flag.
    void reload();
    void loadFromSystemValues();
    void saveToSystemValues() const;
    void setDefaults();
    // The newest configuration record of the current job, remembered for
    // the next store; without one, as reload.
    void loadFromJob();
    // Replaces the remembered record by one with the current values (delete
    // and insert in one transaction: a failed delete, insert or commit keeps
    // the old record and shows the memory box), then writes the system
    // values.
    void store();

    bool getCheckSets() const { return m_checkSets; }
    double getSetTolerance() const { return m_setTolerance; }
    std::int32_t getOrder() const { return m_order; }
    std::uint16_t getNumberOfSets() const { return m_numberOfSets; }
    FixStringT getTraverseId() const { return m_traverseId; }
    FixStringT getDescription() const { return m_description; }
    FixStringT getObserver() const { return m_observer; }
    const FSRecordRefT& getStoredRecord() const { return m_stored; }
    bool isChanged() const { return m_changed != 0; }

    void setTraverseId(const FixStringT& text);
    void setDescription(const FixStringT& text);
    void setObserver(const FixStringT& text);
    void setCheckSets(bool on);
    void setSetTolerance(double tolerance);
    void setOrder(std::int32_t order);
    void setNumberOfSets(std::uint16_t count);

private:
    bool m_checkSets = true;
    double m_setTolerance = DEFAULT_SET_TOLERANCE;
    std::int32_t m_order = 0;
    std::uint16_t m_numberOfSets = 1;
    std::uint8_t m_changed = 0;
    FixStringT m_traverseId;
    FixStringT m_description;
    FixStringT m_observer;
    FSRecordRefT m_stored = FSRecordRefT::empty();
};
