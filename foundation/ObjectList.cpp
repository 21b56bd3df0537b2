/*
 * Keeps pointers to counted objects in a byte array, one reference for each pointer held; a
 * reference is taken or handed over only once the array has grown, and given back on removal or
 * destruction.
 */
#include "foundation/ObjectList.h"

#include "foundation/String.h"

ObjectList::ObjectList()
{
    m_items.SetElementSize(sizeof(ValueObject*));
}

ObjectList::~ObjectList()
{
    for (u32 i = Count(); i > 0; --i)
        ReleaseAndNull(*reinterpret_cast<ValueObject**>(m_items.At(i - 1)));
}

void ObjectList::Append(ValueObject* object)
{
    if (!object)
        return;
    u32 before = Count();
    m_items.Append(&object);
    if (Count() != before)
        object->Retain();
}

void ObjectList::AppendStringCopy(const String* text)
{
    InsertStringCopy(Count(), text);
}

void ObjectList::InsertStringCopy(u32 i, const String* text)
{
    if (!text)
        return;
    String* copy = new String(*text);
    if (i > Count())
        i = Count();
    u32 before = Count();
    // The copy's first reference becomes the list's own, so no Retain follows.
    ValueObject* object = copy;
    m_items.InsertAt(i, &object);
    if (Count() == before)
        copy->Release();
}

void ObjectList::RemoveAt(u32 i)
{
    if (i >= Count())
        return;
    ValueObject* object = Get(i);
    // The element leaves the array before its release, which may destroy the object.
    m_items.RemoveAt(i);
    ReleaseAndNull(object);
}

ValueObject* ObjectList::Get(u32 i) const
{
    if (i >= Count())
        return nullptr;
    ValueObject* object = nullptr;
    m_items.Get(i, &object);
    return object;
}
