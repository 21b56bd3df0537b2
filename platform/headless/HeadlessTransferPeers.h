#pragma once
// The headless clipboard and drag data. The clipboard is one process-wide store of
// platform-form bytes by format number (text 1, UTF-16 text 13, file list 15,
// bitmap 2, named formats from 0xC000 up, one number per name), so tests can put
// raw data there as another program would. A drag's data is a HeadlessDragData the
// test makes and hands over as the DragDescription's platform data.

#include <map>
#include <string>
#include <vector>

#include "framework/TransferPeer.h"

struct HeadlessClipboardState {
    std::map<u32, std::vector<u8>> formats;
    bool heldByAnotherProgram = false;  // Open then fails
};

HeadlessClipboardState& HeadlessClipboard();
void HeadlessResetClipboard();
// The format number of a named format, registered on first use.
u32 HeadlessClipboardFormat(const std::u16string& name);

struct HeadlessDragData {
    bool hasFileList = true;
    std::vector<std::u16string> files;      // Windows-form paths
    std::map<u32, std::vector<u8>> typed;   // platform-form bytes by transfer type
};

class HeadlessClipboardPeer final : public ClipboardPeer {
public:
    HeadlessClipboardPeer();

    int Open() override;
    void Close() override;
    void Empty() override;
    int Count() override;
    bool HasType(u32 type) override;
    int Put(u32 type, const ByteArray& bytes) override;
    int FileAt(File*& file, int index) override;
    int Bitmap(Image*& image) override;
    int Get(u32 type, ByteArray*& bytes) override;
    void RegisterType(u32 type, const String& name) override;

private:
    u32 FormatOf(u32 type) const;

    std::map<u32, u32> m_formats;  // transfer type -> format number
};

class HeadlessDragDataPeer final : public DragDataPeer {
public:
    explicit HeadlessDragDataPeer(const DragDescription& description);

    int Open() override;
    void Close() override;
    void Empty() override;
    int Count() override;
    bool HasType(u32 type) override;
    int Put(u32 type, const ByteArray& bytes) override;
    int FileAt(File*& file, int index) override;
    int Bitmap(Image*& image) override;
    int Get(u32 type, ByteArray*& bytes) override;
    Point DropPoint() override;
    bool IsCopy() override;
    void SetCopy(bool copy) override;

private:
    HeadlessDragData* m_data;  // borrowed from the test; may be null
    Point m_point;
    bool m_copy;
};
