#pragma once
#include <cstddef>
#include <cstdint>

#include "app/storage/FSIStrStreamC.h"
#include "app/storage/FSOStrStreamC.h"
#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSTypes.h"

// The reading direction of FSFieldListC on its own: the list reads its fields
// through it, and a record class whose field list is a template over both
// (the measurement: a job walk reads thousands) reads without the
// direction's test at every field. Same reads of the same stream.
class FSFieldReaderC
{
public:
    explicit FSFieldReaderC(FSIStrStreamC& in) : m_in(in) {}

    static constexpr bool isReading() { return true; }
    bool isGood() const { return m_in.isGood(); }

    FSFieldReaderC& text(char (&value)[FS_TEXT_CAPACITY])
    {
        m_in.readText(value, FS_TEXT_CAPACITY);
        return *this;
    }
    FSFieldReaderC& real(double& value)
    {
        m_in.readDouble(value);
        return *this;
    }
    FSFieldReaderC& byte(uint8_t& value)
    {
        m_in.get(value);
        return *this;
    }
    FSFieldReaderC& int16(int16_t& value)
    {
        m_in.readInt16(value);
        return *this;
    }
    FSFieldReaderC& uint16(uint16_t& value)
    {
        m_in.readUInt16(value);
        return *this;
    }
    FSFieldReaderC& int32(int32_t& value)
    {
        m_in.readInt32(value);
        return *this;
    }
    FSFieldReaderC& uint32(uint32_t& value)
    {
        m_in.readUInt32(value);
        return *this;
    }
    // Any byte other than 0 reads as true; a failed read leaves the value.
    FSFieldReaderC& flag(bool& value)
    {
        uint8_t b = value ? 1 : 0;
        m_in.get(b);
        if (m_in.isGood())
            value = b != 0;
        return *this;
    }
    // A row id back into a key of the job of ownKey with the given type; -1
    // (or a value no row id can have) reads as (-1, 0).
    FSFieldReaderC& rowLink(FSRecordRefT& ref, uint8_t type, int32_t ownKey)
    {
        int32_t row = ref.isValid() ? (ref.key & FSRecordRefT::ROW_MASK) : -1;
        m_in.readInt32(row);
        if (m_in.isGood())
        {
            if (row < 0 || row > FSRecordRefT::ROW_MASK || ownKey < 0)
                ref = FSRecordRefT::empty();
            else
                ref = FSRecordRefT{(ownKey & ~FSRecordRefT::ROW_MASK) | row, type};
        }
        return *this;
    }

private:
    FSIStrStreamC& m_in;
};

// The fields of a record, described once and run in either direction: over
// an output stream each call writes its field, over an input stream it reads
// the field back into the same member. A record class lists its fields in one
// function that both write and read call, so the two cannot drift apart.
class FSFieldListC
{
public:
    explicit FSFieldListC(FSOStrStreamC& out) : m_out(&out) {}
    explicit FSFieldListC(FSIStrStreamC& in) : m_in(&in) {}

    bool isReading() const { return m_in != nullptr; }
    bool isGood() const { return m_in != nullptr ? m_in->isGood() : m_out->isGood(); }

    FSFieldListC& text(char (&value)[FS_TEXT_CAPACITY]);
    // A text held in a buffer of another capacity; reading refuses a text
    // without its terminator within that many bytes.
    template <size_t N>
    FSFieldListC& boundedText(char (&value)[N])
    {
        if (m_in != nullptr)
            m_in->readTerminatedText(value, N);
        else
            m_out->writeText(value);
        return *this;
    }
    // The fixed-width fields inline: a record's read or write is tens of them.
    FSFieldListC& real(double& value)
    {
        if (m_in != nullptr)
            FSFieldReaderC(*m_in).real(value);
        else
            m_out->writeDouble(value);
        return *this;
    }
    FSFieldListC& byte(uint8_t& value)
    {
        if (m_in != nullptr)
            FSFieldReaderC(*m_in).byte(value);
        else
            m_out->put(value);
        return *this;
    }
    FSFieldListC& int16(int16_t& value)
    {
        if (m_in != nullptr)
            FSFieldReaderC(*m_in).int16(value);
        else
            m_out->writeInt16(value);
        return *this;
    }
    FSFieldListC& uint16(uint16_t& value)
    {
        if (m_in != nullptr)
            FSFieldReaderC(*m_in).uint16(value);
        else
            m_out->writeUInt16(value);
        return *this;
    }
    FSFieldListC& int32(int32_t& value)
    {
        if (m_in != nullptr)
            FSFieldReaderC(*m_in).int32(value);
        else
            m_out->writeInt32(value);
        return *this;
    }
    FSFieldListC& uint32(uint32_t& value)
    {
        if (m_in != nullptr)
            FSFieldReaderC(*m_in).uint32(value);
        else
            m_out->writeUInt32(value);
        return *this;
    }
    // Written as 0 or 1; any byte other than 0 reads back as true.
    FSFieldListC& flag(bool& value)
    {
        if (m_in != nullptr)
        {
            FSFieldReaderC(*m_in).flag(value);
            return *this;
        }
        const uint8_t b = value ? 1 : 0;
        m_out->put(b);
        return *this;
    }
    // Written as 0 or 1; only the byte 1 reads back as true.
    FSFieldListC& flagOne(bool& value);
    // A switch: written as held; any byte other than 0 reads back as 1.
    FSFieldListC& switchByte(uint8_t& value);
    // Held wider, written as the low byte, widened again (0 to 255) on reading.
    FSFieldListC& lowByte(int32_t& value);
    FSFieldListC& lowByte(int16_t& value);
    // A link to a record of the same job, stored as its row id: a valid
    // reference is written as its low 23 bits, any other as -1. Reading turns
    // a row id back into a key of the job of ownKey with the given type; -1
    // (or a value no row id can have) reads as (-1, 0).
    FSFieldListC& rowLink(FSRecordRefT& ref, uint8_t type, int32_t ownKey)
    {
        if (m_in != nullptr)
        {
            FSFieldReaderC(*m_in).rowLink(ref, type, ownKey);
            return *this;
        }
        m_out->writeInt32(ref.isValid() ? (ref.key & FSRecordRefT::ROW_MASK) : -1);
        return *this;
    }

private:
    FSOStrStreamC* m_out = nullptr;
    FSIStrStreamC* m_in = nullptr;
};
