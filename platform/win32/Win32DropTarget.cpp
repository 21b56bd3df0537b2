/*
 * Takes OLE's drag callbacks for a window, passes them to a component as events and answers the
 * source with copy or none. A list of windows holds the registered targets; registering adds to
 * it, and revoking removes the entry and detaches the target. A drag begins in DragEnter, which
 * keeps the data object for DragOver, and ends in DragLeave or Drop, which both finish through
 * Leave. A handler may revoke the target in the middle of an event, so these callbacks hold an
 * extra reference until they have finished with its members.
 */
#include "platform/win32/Win32DropTarget.h"

#include <new>
#include <utility>
#include <vector>

#include "framework/DragEvent.h"
#include "framework/EventTypes.h"
#include "framework/ui/Component.h"
#include "platform/win32/Win32DropTargets.h"

namespace {

// The registered windows and their targets, each holding one of our references.
std::vector<std::pair<HWND, Win32DropTarget*>>& Registered()
{
    static std::vector<std::pair<HWND, Win32DropTarget*>> registered;
    return registered;
}

}  // namespace

bool Win32RegisterDropTarget(HWND window, Component* target)
{
    if (!window || !target)
        return false;
    // OLE refuses a second target for a window, so an earlier one has to go first.
    Win32RevokeDropTarget(window);
    Win32DropTarget* dropTarget = new (std::nothrow) Win32DropTarget(target);
    if (!dropTarget)
        return false;
    // OLE takes its own reference on success. On failure ours is the last one, and the Release
    // below deletes the target.
    if (::RegisterDragDrop(window, dropTarget) != S_OK) {
        dropTarget->Detach();
        dropTarget->Release();
        return false;
    }
    Registered().emplace_back(window, dropTarget);
    return true;
}

Win32DropTarget* Win32RegisteredDropTarget(HWND window)
{
    for (const auto& pair : Registered()) {
        if (pair.first == window)
            return pair.second;
    }
    return nullptr;
}

void Win32RevokeDropTarget(HWND window)
{
    auto& registered = Registered();
    for (auto it = registered.begin(); it != registered.end(); ++it) {
        if (it->first != window)
            continue;
        // The pointer is copied out first because erase invalidates the iterator; for the same
        // reason the loop ends with this entry.
        Win32DropTarget* dropTarget = it->second;
        registered.erase(it);
        dropTarget->Detach();
        ::RevokeDragDrop(window);
        // This drops the list's reference. The target lives on if a callback further up the stack
        // still holds one.
        dropTarget->Release();
        return;
    }
}

DWORD Win32DropTarget::EffectFor(bool accepted, DWORD allowed)
{
    // For a source that allows copy and move (1 | 2 = 3), an accepted drag shows copy (1). With
    // move alone (2) the answer is none (0).
    return accepted && (allowed & DROPEFFECT_COPY) ? DWORD(DROPEFFECT_COPY) : DWORD(DROPEFFECT_NONE);
}

Win32DropTarget::~Win32DropTarget()
{
    if (m_data)
        m_data->Release();
}

HRESULT Win32DropTarget::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Win32DropTarget::AddRef()
{
    // The count is a plain increment, so references must be taken and dropped on one thread.
    return ++m_references;
}

ULONG Win32DropTarget::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

void Win32DropTarget::Detach()
{
    m_component = nullptr;
    // With this cleared, a Leave that follows returns at once and does not touch the data object
    // let go below.
    m_inside = false;
    if (m_data) {
        m_data->Release();
        m_data = nullptr;
    }
}

bool Win32DropTarget::Send(int type, IDataObject* data, POINTL point, bool copy)
{
    if (!m_component)
        return false;
    DragDescription description;
    description.platformData = data;
    description.point = Point(point.x, point.y);
    description.copy = copy;
    DragEvent event(description);
    m_component->HandleEvent(EventType(type), &event);
    // The answer is read from the local event, as the component may no longer exist once its
    // handler returns.
    return event.accepted != 0;
}

HRESULT Win32DropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    // The effect goes both ways: it brings in what the source allows and takes back the answer, so
    // it is saved before being overwritten.
    DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    if (!m_component || !data || !(allowed & DROPEFFECT_COPY))
        return S_OK;
    // Held across the call: a handler may revoke this target.
    AddRef();
    if (m_data)
        m_data->Release();
    m_data = data;
    m_data->AddRef();
    m_inside = true;
    bool accepted = Send(EventDragEnter, data, point, (keyState & MK_CONTROL) != 0);
    *effect = m_component ? EffectFor(accepted, allowed) : DROPEFFECT_NONE;
    // This may delete the target, so members are not used after it.
    Release();
    return S_OK;
}

HRESULT Win32DropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    if (!m_component || !m_data)
        return S_OK;
    AddRef();
    IDataObject* data = m_data;
    // A revoke inside the handler makes Detach drop the member's reference; this one keeps the
    // data object alive until Send is back.
    data->AddRef();
    bool accepted = Send(EventDragOver, data, point, (keyState & MK_CONTROL) != 0);
    data->Release();
    *effect = m_component ? EffectFor(accepted, allowed) : DROPEFFECT_NONE;
    Release();
    return S_OK;
}

void Win32DropTarget::Leave()
{
    if (!m_inside)
        return;
    // The state is cleared before the event goes out, so a handler that revokes the target cannot
    // make Detach release the data object a second time.
    m_inside = false;
    IDataObject* data = m_data;
    m_data = nullptr;
    Send(EventDragLeave, data, POINTL{0, 0}, false);
    if (data)
        data->Release();
}

HRESULT Win32DropTarget::DragLeave()
{
    AddRef();
    Leave();
    Release();
    return S_OK;
}

HRESULT Win32DropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    if (!effect)
        return E_INVALIDARG;
    DWORD allowed = *effect;
    *effect = DROPEFFECT_NONE;
    AddRef();
    const bool copyAllowed = (allowed & DROPEFFECT_COPY) != 0;
    bool accepted = data && copyAllowed && Send(EventDrop, data, point, (keyState & MK_CONTROL) != 0);
    // The component hears the end of the drag after the drop, as after a leave.
    Leave();
    // The component is not looked at again here, unlike in DragEnter: an accepted drop counts even
    // if its handler revoked the target.
    if (accepted)
        *effect = EffectFor(true, allowed);
    Release();
    return accepted ? S_OK : E_FAIL;
}
