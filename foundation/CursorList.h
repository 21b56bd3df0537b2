#pragma once
// A doubly linked list of untyped data pointers with one cursor, for code that
// walks a list and removes or inserts where it has got to. The list owns its
// nodes, never the data; callers store non-null data pointers.

class CursorList {
public:
    static CursorList* Create();
    // Frees the list and answers true only when it is empty; false for null or a non-empty list.
    static bool DestroyIfEmpty(CursorList* list);
    static bool IsEmpty(const CursorList* list);

    // The walk: First, then Next until null. Each answers the data at the new cursor.
    static void* First(CursorList* list);
    static void* Next(CursorList* list);
    // The data at the cursor without moving it; null for a null or empty list.
    static void* Current(const CursorList* list);

    static void InsertAfterCursor(CursorList* list, void* data);
    // Unlinks the cursor node and answers its data. The cursor moves to the following
    // node, or to the preceding one when the last was removed; null for a null or empty list.
    static void* RemoveAtCursor(CursorList* list);
    // For walks that remove as they go: removes the cursor node and answers the data of
    // the node that followed it (now the cursor), or null when the removed node was the
    // last, so the walk neither skips nor revisits a node.
    static void* RemoveAtCursorAndNext(CursorList* list);
    // Moves the cursor to the first node holding data; null (cursor on the last node) when absent.
    static void* Find(CursorList* list, void* data);

private:
    struct Node {
        Node* next = nullptr;
        Node* previous = nullptr;
        void* data = nullptr;
    };

    CursorList() = default;

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    Node* m_cursor = nullptr;
};
