#pragma once
// The system clipboard as a TransferPeer. It is made before the application peer
// and its windows, so it keeps a message-only window of its own to own what it
// puts: Windows refuses SetClipboardData after EmptyClipboard on a clipboard opened
// without an owner. Data read back is another program's and goes through the
// checks of Win32BytesFromGlobal.

#include "framework/TransferPeer.h"
#include "platform/win32/GdiObjects.h"

#include <windows.h>

class Win32ClipboardPeer final : public ClipboardPeer {
public:
    Win32ClipboardPeer();
    Win32ClipboardPeer(const Win32ClipboardPeer&) = delete;
    Win32ClipboardPeer& operator=(const Win32ClipboardPeer&) = delete;
    // Destroys the owner window and empties the process's format map.
    ~Win32ClipboardPeer() override;

    // kTransferCannotOpen when another program holds the clipboard. Opens nest.
    int Open() override;
    void Close() override;
    void Empty() override;
    int Count() override { return 1; }
    bool HasType(u32 type) override;
    // kTransferNoData when the type is unmapped, the bytes are empty, a bitmap is
    // offered as bytes, or the memory or the clipboard refuses the data.
    int Put(u32 type, const ByteArray& bytes) override;
    // The clipboard gives no files: 0 and no file.
    int FileAt(File*& file, int index) override;
    // 0 in every case; the image stays null when there is no bitmap.
    int Bitmap(Image*& image) override;
    int Get(u32 type, ByteArray*& bytes) override;
    void RegisterType(u32 type, const String& name) override;

    HWND OwnerWindow() const { return m_owner.Get(); }

private:
    OwnedWindow m_owner;
    int m_depth = 0;  // nested opens of DataObject; the clipboard closes at the last
};
