#pragma once
// The component that holds other components: an ordered list of children, owned
// and deleted with it, and at most one layout manager, which places them when the
// container receives EventLayout (or DoLayout is called). A child names the
// container as its parent when it is constructed and is then added to it.

#include "framework/ui/Component.h"

class Container;
class LayoutManager;

// Lays its container out on EventLayout; everything else passes.
class ContainerLayoutHandler : public EventHandler {
public:
    explicit ContainerLayoutHandler(Container& container) : m_container(container) {}
    bool Handle(EventType type, Event* payload, CommandTarget& continuation) override;

private:
    Container& m_container;
};

class Container : public Component {
public:
    Container(int id, PlatformPeer* peer, Component* parent);
    // Deletes the children in the order they were added, then the layout manager.
    ~Container() override;

    bool IsContainer() override { return true; }
    // The layout manager's answer when there is one, else the peer's.
    void GetMinimumSize(Size& size) override;
    void GetPreferredSize(Size& size) override;
    void GetMaximumSize(Size& size) override;
    // The children first, in order (nested containers recurse), then the container.
    void UpdateCommandState() override;
    // Appends the child (owned from now on; null is ignored) and hands it with the
    // constraint (borrowed, may be null) to the layout manager.
    virtual void Add(Component* child, const void* constraint);
    // The first direct child with that id, or null; grandchildren are not searched.
    virtual Component* FindChild(int id);
    // Unlinks the child without deleting it; the manager is told in any case.
    virtual void Remove(Component* child);
    // Deletes the current manager and owns the new one (may be null). Children added
    // earlier are not handed to it.
    virtual void SetLayout(LayoutManager* layout);
    virtual void DoLayout();

    LayoutManager* GetLayout() const { return m_layout; }
    int ChildCount() const { return m_count; }
    // In the order of Add; null past the end.
    Component* ChildAt(int index) const;

private:
    struct Entry {
        Component* child = nullptr;
        Entry* next = nullptr;
    };

    Entry* m_head = nullptr;
    Entry* m_tail = nullptr;
    int m_count = 0;
    LayoutManager* m_layout = nullptr;
};
