#pragma once
#include <cstdint>
#include <string>

// One value to bind to a statement parameter; the n-th value of a list goes
// to parameter n. Texts are owned by the value, blobs by the caller (they
// must outlive the statement). Other kinds leave the parameter NULL.
struct ISBindValueT
{
    enum KindT : uint32_t
    {
        KIND_NONE = 0,
        KIND_INT = 1,
        KIND_DOUBLE = 2,
        KIND_TEXT = 3,
        KIND_BLOB = 4,
    };

    uint32_t kind = KIND_NONE;
    double doubleValue = 0.0;
    int32_t intValue = 0;
    std::string text;
    const void* blob = nullptr;
    int32_t blobLength = 0;

    static ISBindValueT ofInt(int32_t v)
    {
        ISBindValueT b;
        b.kind = KIND_INT;
        b.intValue = v;
        return b;
    }
    static ISBindValueT ofDouble(double v)
    {
        ISBindValueT b;
        b.kind = KIND_DOUBLE;
        b.doubleValue = v;
        return b;
    }
    static ISBindValueT ofText(std::string v)
    {
        ISBindValueT b;
        b.kind = KIND_TEXT;
        b.text = std::move(v);
        return b;
    }
    static ISBindValueT ofBlob(const void* data, int32_t length)
    {
        ISBindValueT b;
        b.kind = KIND_BLOB;
        b.blob = data;
        b.blobLength = length;
        return b;
    }
};
