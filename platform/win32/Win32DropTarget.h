#pragma once
// The OLE drop target of a component's or a window's native window: it turns
// OLE's drag callbacks into the drag events 30 to 33 sent at once to the
// component. OLE holds its own references to the target, and a drag in progress may
// call it after the component is gone (a component deleted while it handles
// EventDrop), so the target is a separately counted object that the component only
// points at: Win32RevokeDropTarget detaches it, and a detached target answers every
// drag with "no drop".
//
// The program only reads what is dropped on it, so the effect shown to the source
// is always a copy: a source never deletes what it dragged here. A drag whose
// source allows no copy (a shell's move) is refused outright and never reaches the
// component, so nothing opens a file the source is about to take away.

#include <windows.h>
#include <ole2.h>

class Component;

class Win32DropTarget final : public IDropTarget {
public:
    // One reference, the caller's.
    explicit Win32DropTarget(Component* component) : m_component(component) {}
    Win32DropTarget(const Win32DropTarget&) = delete;
    Win32DropTarget& operator=(const Win32DropTarget&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    // From now on no event reaches the component; the kept data object is let go.
    void Detach();
    Component* Target() const { return m_component; }

    // What a drag gets shown: copy when the component accepted it and the source
    // allows a copy, else none.
    static DWORD EffectFor(bool accepted, DWORD allowed);

private:
    ~Win32DropTarget();
    // Sends the event over the data; answers whether it was accepted.
    bool Send(int type, IDataObject* data, POINTL point, bool copy);
    void Leave();

    ULONG m_references = 1;
    Component* m_component = nullptr;
    IDataObject* m_data = nullptr;  // referenced while a drag is inside
    bool m_inside = false;
};

// The target registered for the window (borrowed: it lives while registered, or
// longer while OLE holds it), or null.
Win32DropTarget* Win32RegisteredDropTarget(HWND window);
