/*
 * Keeps a doubly linked list whose cursor marks where walks, inserts and removals happen. The
 * cursor is null exactly when the list is empty: the first insert sets it, and a removal moves it
 * to a neighbor while one is left. Apart from Create, the functions accept a null list and do
 * nothing with it.
 */
#include "foundation/CursorList.h"

CursorList* CursorList::Create()
{
    return new CursorList();
}

bool CursorList::DestroyIfEmpty(CursorList* list)
{
    if (!list || list->m_first)
        return false;
    delete list;
    return true;
}

bool CursorList::IsEmpty(const CursorList* list)
{
    return !list || !list->m_first;
}

void* CursorList::First(CursorList* list)
{
    if (!list || !list->m_first)
        return nullptr;
    list->m_cursor = list->m_first;
    return list->m_cursor->data;
}

void* CursorList::Next(CursorList* list)
{
    // At the last node the cursor stays put, so an insert after a finished walk appends.
    if (!list || !list->m_cursor || !list->m_cursor->next)
        return nullptr;
    list->m_cursor = list->m_cursor->next;
    return list->m_cursor->data;
}

void* CursorList::Current(const CursorList* list)
{
    if (!list || !list->m_cursor)
        return nullptr;
    return list->m_cursor->data;
}

void CursorList::InsertAfterCursor(CursorList* list, void* data)
{
    if (!list)
        return;
    Node* node = new Node;
    node->data = data;
    Node* cursor = list->m_cursor;
    if (!cursor) {
        list->m_first = list->m_last = list->m_cursor = node;
        return;
    }
    node->previous = cursor;
    node->next = cursor->next;
    if (cursor->next)
        cursor->next->previous = node;
    else
        list->m_last = node;
    cursor->next = node;
    // Moving on to the new node keeps successive inserts in order: A, then B, then C gives A, B,
    // C.
    list->m_cursor = node;
}

void* CursorList::RemoveAtCursor(CursorList* list)
{
    if (!list || !list->m_cursor)
        return nullptr;
    Node* node = list->m_cursor;
    if (node->previous)
        node->previous->next = node->next;
    else
        list->m_first = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        list->m_last = node->previous;
    list->m_cursor = node->next ? node->next : node->previous;
    void* data = node->data;
    delete node;
    return data;
}

void* CursorList::RemoveAtCursorAndNext(CursorList* list)
{
    if (!list || !list->m_cursor)
        return nullptr;
    // Read before the removal, which falls back to the previous node at the end: removing C from
    // A, B, C leaves the cursor on B, already visited, so the answer is null.
    bool hadNext = list->m_cursor->next != nullptr;
    RemoveAtCursor(list);
    return hadNext ? list->m_cursor->data : nullptr;
}

void* CursorList::Find(CursorList* list, void* data)
{
    if (!list || !list->m_first)
        return nullptr;
    for (Node* node = list->m_first; node; node = node->next) {
        list->m_cursor = node;
        if (node->data == data)
            return node->data;
    }
    return nullptr;
}
