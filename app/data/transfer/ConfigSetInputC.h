#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// A configuration-set file read back: the header up to its "//" line, then
// one value line at a time applied to the status pool. The configuration
// import applies a line per timer tick, the restore all of them at once.
// A line is applied whole or not at all: one that names a status a set may
// not write, or whose value a status refuses, changes nothing.
class ConfigSetInputC
{
public:
    // The transfer states the reading answers (the import states).
    static constexpr std::int32_t SOUND = 0;
    static constexpr std::int32_t UNREADABLE = 4;
    static constexpr std::int32_t NO_HEADER = 5;
    static constexpr std::int32_t NOT_APPLIED = 11;
    static constexpr std::size_t CHUNK = 1024;

    ConfigSetInputC() = default;
    ~ConfigSetInputC();
    ConfigSetInputC(const ConfigSetInputC&) = delete;
    ConfigSetInputC& operator=(const ConfigSetInputC&) = delete;

    // Opens the file (an instrument path) and reads its header: SOUND with
    // the read position on the first value line; UNREADABLE when it cannot
    // be opened or read; NO_HEADER when its first 1,024 bytes hold no "//"
    // with a line feed after it, or the text before is not a set's header.
    std::int32_t open(const std::u16string& path);
    bool isOpen() const { return m_file != nullptr; }
    // Applies the next value line: SOUND (atEnd when no line was left),
    // UNREADABLE or NOT_APPLIED. Blank lines are passed over.
    std::int32_t applyNextLine(bool& atEnd);
    // Reads the next value line as applyNextLine does, its ids checked,
    // writing nothing.
    std::int32_t checkNextLine(bool& atEnd);
    void close();

    long getPosition() const { return m_position; }
    long getSize() const { return m_size; }
    int getLinesApplied() const { return m_applied; }

private:
    std::int32_t nextLine(bool& atEnd, bool apply);

    std::FILE* m_file = nullptr;
    long m_position = 0;
    long m_size = 0;
    int m_applied = 0;
};
