#pragma once
// An ordered list of value objects, each holding one reference.

#include "foundation/ByteArray.h"

class String;

class ObjectList : public ValueObject {
public:
    ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    ~ObjectList() override;

    int TypeCode() const override { return kTypeObjectList; }

    // Retains the object; null adds nothing.
    void Append(ValueObject* object);
    void AppendStringCopy(const String* text);
    void InsertStringCopy(u32 i, const String* text);
    // Releases element i and removes it; i must be below the count.
    void RemoveAt(u32 i);
    // Borrowed: no new reference. Null when i is not below the count.
    ValueObject* Get(u32 i) const;
    u32 Count() const { return m_items.Count(); }

private:
    ByteArray m_items;
};
