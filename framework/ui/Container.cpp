/*
 * Keeps the children in a linked list and leaves sizes and placement to the layout manager when
 * one is set. Add and Remove tell the manager as they change the list, so that its own record of
 * the children can follow. An EventLayout reaches the handler added in the constructor, which
 * calls DoLayout and through it the manager.
 */
#include "framework/ui/Container.h"

#include "framework/ui/LayoutManager.h"

bool ContainerLayoutHandler::Handle(EventType type, Event*, CommandTarget&)
{
    if (type != EventLayout)
        return false;
    // DoLayout is virtual, so a subclass's override answers the event too. The event is consumed
    // even when no manager is set.
    m_container.DoLayout();
    return true;
}

Container::Container(int id, PlatformPeer* peer, Component* parent) : Component(id, peer, parent)
{
    AddHandler(new ContainerLayoutHandler(*this), true);
}

Container::~Container()
{
    // The list is emptied before the first delete, so a child's destructor that looks into the
    // container finds no children rather than deleted entries.
    Entry* entry = m_head;
    m_head = nullptr;
    m_tail = nullptr;
    m_count = 0;
    while (entry) {
        Entry* next = entry->next;
        delete entry->child;
        delete entry;
        entry = next;
    }
    delete m_layout;
    m_layout = nullptr;
}

void Container::GetMinimumSize(Size& size)
{
    if (m_layout)
        m_layout->MinimumLayoutSize(*this, size);
    else
        Component::GetMinimumSize(size);
}

void Container::GetPreferredSize(Size& size)
{
    if (m_layout)
        m_layout->PreferredLayoutSize(*this, size);
    else
        Component::GetPreferredSize(size);
}

void Container::GetMaximumSize(Size& size)
{
    if (m_layout)
        m_layout->MaximumLayoutSize(*this, size);
    else
        Component::GetMaximumSize(size);
}

void Container::UpdateCommandState()
{
    for (Entry* entry = m_head; entry; entry = entry->next)
        entry->child->UpdateCommandState();
    Component::UpdateCommandState();
}

void Container::Add(Component* child, const void* constraint)
{
    if (!child)
        return;
    Entry* entry = new Entry;
    entry->child = child;
    if (m_tail)
        m_tail->next = entry;
    else
        m_head = entry;
    m_tail = entry;
    ++m_count;
    if (m_layout)
        m_layout->AddLayoutComponent(child, constraint);
}

Component* Container::FindChild(int id)
{
    for (Entry* entry = m_head; entry; entry = entry->next) {
        if (entry->child->GetId() == id)
            return entry->child;
    }
    return nullptr;
}

void Container::Remove(Component* child)
{
    if (m_layout)
        m_layout->RemoveLayoutComponent(child);
    Entry* previous = nullptr;
    Entry* entry = m_head;
    while (entry && entry->child != child) {
        previous = entry;
        entry = entry->next;
    }
    if (!entry)
        return;
    if (previous)
        previous->next = entry->next;
    else
        m_head = entry->next;
    // For a sole child previous is null, so head and tail both end null and the next Add starts a
    // new list.
    if (m_tail == entry)
        m_tail = previous;
    --m_count;
    delete entry;
}

void Container::SetLayout(LayoutManager* layout)
{
    // Setting the manager already in place must stop here, or the delete below would leave
    // m_layout pointing at a deleted object.
    if (layout == m_layout)
        return;
    delete m_layout;
    m_layout = layout;
}

void Container::DoLayout()
{
    if (m_layout)
        m_layout->LayoutContainer(*this);
}

Component* Container::ChildAt(int index) const
{
    if (index < 0)
        return nullptr;
    Entry* entry = m_head;
    for (int i = 0; entry && i < index; ++i)
        entry = entry->next;
    return entry ? entry->child : nullptr;
}
